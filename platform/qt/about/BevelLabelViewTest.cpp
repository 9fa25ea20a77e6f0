/*
 * Renders the bevel label into an image and judges it by its pixels, then drives the version
 * dialog's address label with made-up pointer events. The bevel tests change the model and grab
 * the view again: each grab runs its paintEvent, which asks the model for the current draws, so no
 * update signal is needed. The dialog test works on fakes for the network and the settings.
 */
#include "platform/qt/about/BevelLabelView.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QLabel>

#include "core/about/FakeHttpHead.h"
#include "core/about/MakerSite.h"
#include "core/testing/FakeIniStore.h"
#include "platform/qt/about/VersionDialog.h"
#include "platform/qt/common/FormServices.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

using testing::app;
using testing::directCall;

int pixelsOf(const QImage& image, QColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only an exact match counts, so antialiased edge pixels, which mix two colours, are
            // left out.
            n += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return n;
}

// The layers in plain colours (no blending) on a large bold caption, so whole pixels of each
// layer survive the antialiasing.
struct BevelFixture : ::testing::Test {
    QApplication& application = app();  // before any widget
    BevelFixture() {
        label.setFont(FontSpec{
            .family = "DejaVu Sans", .pixelSize = 48, .bold = true, .color = colors::Green});
        label.setCaption("MW");
        label.setColorBrend(false);
        label.setBevelWidth(3);
        parent.resize(200, 100);
        view.setFont(fontOf(label.font()));
        view.setGeometry(10, 10, 160, 70);
    }
    // RGB32 has no alpha channel, so the pixels compare equal to the opaque colours sought.
    QImage painted() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TextMetrics metrics;
    BevelLabel label{"BevelLabel1", nullptr, &metrics};
    // The view is declared after its parent and so destroyed first; the other way round the parent
    // would delete a child that is a member, not a heap object.
    QWidget parent;
    BevelLabelView view{&parent, label};
};

TEST_F(BevelFixture, EachLayerOfTheDrawListIsPainted) {
    const QImage image = painted();
    EXPECT_GT(pixelsOf(image, Qt::black), 20) << "shadow";
    EXPECT_GT(pixelsOf(image, Qt::white), 20) << "highlight";
    EXPECT_GT(pixelsOf(image, colorOf(colors::Green)), 200) << "caption on top";
}

TEST_F(BevelFixture, TheShadowFallsTowardsItsCorner) {
    // Right-bottom: the shadow shows on the right of the strokes; left-top: on the left.
    auto shadowCentre = [&] {
        const QImage image = painted();
        long sum = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == Qt::black) {
                    sum += x;
                    ++n;
                }
            }
        }
        // Black at columns 12, 13 and 17 averages 14.0; with no black pixel -1.0 is returned
        // instead of dividing by zero.
        return n == 0 ? -1.0 : static_cast<double>(sum) / n;
    };
    label.setBevelType(BevelType::btRightBottom);
    const double rightBottom = shadowCentre();
    label.setBevelType(BevelType::btLeftTop);
    const double leftTop = shadowCentre();
    EXPECT_GT(rightBottom, leftTop + 2);

    // With no bevel no black may remain, which also shows that the black measured above came from
    // the shadow.
    label.setBevelType(BevelType::btNone);
    EXPECT_EQ(pixelsOf(painted(), Qt::black), 0);
}

// The address label turns red under the pointer and white again when it leaves.
TEST(VersionDialogView, AddressLabelFollowsThePointer) {
    app();
    mk::testing::FakeHttpHead http;
    mk::testing::FakeIniStore settings;
    TextMetrics metrics;
    VersionDialog dialog(VersionDialogDeps{.owner = nullptr,
                                           .settings = settings,
                                           .http = http,
                                           .metrics = metrics,
                                           .dpi = 96,
                                           .call = directCall()});
    auto* address = qobject_cast<QLabel*>(dialog.views().view(dialog.form().LblURL.get()));
    ASSERT_NE(address, nullptr);
    auto colour = [&] { return address->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::white));

    // sendEvent delivers at once, so the colour can be read on the next line without an event
    // loop.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(address, &enter);
    EXPECT_EQ(colour(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(address, &leave);
    EXPECT_EQ(colour(), QColor(Qt::white));
    EXPECT_EQ(address->text(), QString::fromStdString(DefaultMakerSiteUrl));
}

}  // namespace
}  // namespace mk::qt

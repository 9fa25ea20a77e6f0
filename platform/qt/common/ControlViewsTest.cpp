/*
 * Checks that form models and the widgets ControlViews makes for them keep in step in both
 * directions. A case builds models and binds them with createAll(), then changes a model, and
 * reads the widget after flush() or after settle() has let the event loop run. Input goes the
 * other way, from a simulated press to the model's onClick, and also arrives only after settle().
 * Two cases use no ControlViews at all: they compare the group box frame with Fusion's and check
 * which installed font stands in for a stored name.
 */
#include "platform/qt/common/ControlViews.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyleFactory>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/common/FormServices.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

using testing::app;
using testing::directCall;
using testing::settle;

// The group box frame looks as Fusion draws it, read without Fusion's image-format plugins.
TEST(GroupFrameStyle, PaintsTheGroupBoxAsFusionDoes) {
    app();
    const auto render = [](QStyle* style) {
        QWidget window;
        window.setStyle(style);
        QGroupBox group(QStringLiteral("電源操作"), &window);
        // A style set on a widget does not pass to its children, so the group needs it set as well
        // as the window.
        group.setStyle(style);
        group.setGeometry(0, 0, 380, 52);
        window.resize(380, 52);
        return group.grab().toImage();
    };
    // setStyle() takes no ownership. Both styles outlive the widgets drawn with them, because
    // those are destroyed when render returns.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    GroupFrameStyle ours;
    const QImage expected = render(fusion.get());
    // Two null images compare equal, so without this check a grab that failed both times would
    // pass.
    EXPECT_FALSE(expected.isNull());
    EXPECT_EQ(render(&ours), expected);
}

// Each stored face is drawn with the installed Japanese face of its kind, named alone: given a
// list, Qt sorts every installed font for each face in it before the window can show.
TEST(Fonts, EachStoredFaceIsDrawnWithTheInstalledFaceOfItsKind) {
    // The font database needs the application object, though no widget is made here.
    app();
    const struct {
        const char* stored;
        const char* drawn;
    } cases[] = {{"ＭＳ ゴシック", "IPAGothic"},
                 {"ＭＳ Ｐゴシック", "IPAPGothic"},
                 {"Tahoma", "IPAPGothic"}};
    // fontOf() tries the stored name first, so these rows hold only where that font is missing and
    // the IPA fonts are installed. The full-width Ｐ in the second name selects the proportional
    // list, and Tahoma gets the same list because its name has no ゴシック.
    for (const auto& c : cases) {
        const QFont font = fontOf(FontSpec{.family = c.stored, .pixelSize = 13});
        const QString drawn = QString::fromUtf8(c.drawn);
        // families() tells what was asked of Qt, which must be one name and no list; QFontInfo
        // tells which face Qt settled on.
        EXPECT_EQ(font.families(), QStringList{drawn}) << c.stored;
        EXPECT_EQ(QFontInfo(font).family(), drawn) << c.stored;
    }
}

// A window with a few models of each kind, bound to their widgets.
struct BoundWindow {
    QApplication& application = app();  // before any widget
    BoundWindow() {
        label = std::make_unique<Label>("Info", nullptr, Rect{8, 8, 100, 20}, "起動中...", &metrics,
                                        LabelSize::ToCaption, LabelWrap::None);
        button = std::make_unique<Button>("Hide", nullptr, Rect{10, 40, 75, 25}, "非表示");
        group = std::make_unique<GroupBox>("Power", nullptr, Rect{10, 70, 200, 60}, "電源操作");
        inGroup = std::make_unique<Button>("Sleep", group.get(), Rect{5, 20, 70, 25}, "スリープ");
        // The group stands before its button because createAll() needs a parent's widget before it
        // makes the child's.
        models = {label.get(), button.get(), group.get(), inGroup.get()};
        views.createAll(models);
        // isVisible() is false for every child of a window that is not shown, so without this the
        // "hidden" case would pass with no change at all.
        window.show();
    }
    QWidget* viewOf(const Control& c) { return views.view(&c); }

    // Members are built in the order declared: metrics before the label that gets its address,
    // window before the views that refer to it.
    TextMetrics metrics;
    QWidget window;
    ControlViews views{window, directCall()};
    std::unique_ptr<Label> label;
    std::unique_ptr<Button> button;
    std::unique_ptr<GroupBox> group;
    std::unique_ptr<Button> inGroup;
    std::vector<Control*> models;
};

TEST(ControlViews, ModelChangesReachTheWidgets) {
    struct Case {
        const char* what;
        std::function<void(BoundWindow&)> change;
        std::function<bool(BoundWindow&)> seen;
    };
    const std::vector<Case> cases = {
        {"button caption and its accessible name",
         [](BoundWindow& w) { w.button->setCaption("終了"); },
         [](BoundWindow& w) {
             auto* b = qobject_cast<QPushButton*>(w.viewOf(*w.button));
             return b->text() == "終了" && b->accessibleName() == "終了";
         }},
        {"label caption with the core's line break",
         [](BoundWindow& w) { w.label->setCaption("PC起動から\r\nPC作業開始から"); },
         [](BoundWindow& w) {
             auto* l = qobject_cast<QLabel*>(w.viewOf(*w.label));
             return l->text() == "PC起動から\nPC作業開始から" &&
                    l->accessibleName() == "PC起動から\nPC作業開始から";
         }},
        {"hidden", [](BoundWindow& w) { w.button->setVisible(false); },
         [](BoundWindow& w) { return !w.viewOf(*w.button)->isVisible(); }},
        {"disabled", [](BoundWindow& w) { w.button->setEnabled(false); },
         [](BoundWindow& w) { return !w.viewOf(*w.button)->isEnabled(); }},
        {"a disabled group disables its buttons",
         [](BoundWindow& w) { w.group->setEnabled(false); },
         [](BoundWindow& w) { return !w.viewOf(*w.inGroup)->isEnabled(); }},
        {"bounds, relative to the parent",
         [](BoundWindow& w) {
             w.inGroup->setBounds({7, 22, 80, 26});
         },
         [](BoundWindow& w) {
             QWidget* v = w.viewOf(*w.inGroup);
             // QWidget::geometry() is relative to the parent widget, so the model's 7, 22 comes
             // back unchanged only if the button sits on the group; the second check proves that
             // it does.
             return v->geometry() == QRect(7, 22, 80, 26) &&
                    v->parentWidget() == w.viewOf(*w.group);
         }},
        {"group title", [](BoundWindow& w) { w.group->setCaption("電源"); },
         [](BoundWindow& w) { return w.viewOf(*w.group)->accessibleName() == "電源"; }},
    };
    // Each row gets its own window, so no row can pass on a change left behind by another.
    for (const Case& c : cases) {
        BoundWindow w;
        c.change(w);
        w.views.flush();
        EXPECT_TRUE(c.seen(w)) << c.what;
    }
}

// A tick sets many properties; the widgets follow once, at its end, with the last values.
TEST(ControlViews, ChangesWaitForTheFlushAndThenShowTheLastValues) {
    BoundWindow w;
    auto* l = qobject_cast<QLabel*>(w.viewOf(*w.label));
    w.label->setCaption("0秒");
    w.label->setCaption("1秒");
    w.button->setEnabled(false);
    // The model measures "1秒" here while the widget still shows its first text, so the new size
    // has to wait for the flush too.
    w.label->adjustSize();  // the core's layout measures
    EXPECT_EQ(l->text(), "起動中...") << "not pushed from inside the setter";
    EXPECT_TRUE(w.viewOf(*w.button)->isEnabled());

    w.views.flush();
    EXPECT_EQ(l->text(), "1秒");
    EXPECT_EQ(l->geometry().width(), w.label->width()) << "re-measured with the text";
    EXPECT_FALSE(w.viewOf(*w.button)->isEnabled());

    // Outside a tick, the event loop's next pass flushes.
    w.label->setCaption("2秒");
    settle();
    EXPECT_EQ(l->text(), "2秒");
}

// The core sizes an auto-size label from the metrics; the widget must then show the whole
// caption, or the layout built on those widths clips text.
TEST(ControlViews, AutoSizeLabelHoldsItsWholeCaption) {
    BoundWindow w;
    w.label->setFont(FontSpec{.family = "ＭＳ ゴシック", .pixelSize = 19, .bold = true});
    w.label->setCaption(
        "Windowsインストール(アップデート)から\r\n        2075日18時間31分50秒経過");
    w.label->adjustSize();  // the core's layout measures
    w.views.flush();
    auto* l = qobject_cast<QLabel*>(w.viewOf(*w.label));
    EXPECT_EQ(l->geometry(),
              QRect(w.label->left(), w.label->top(), w.label->width(), w.label->height()));
    // sizeHint() is Qt's own measure of the label, made apart from TextMetrics. It may come out
    // smaller than the model's size but not larger, or part of the caption would be cut off.
    EXPECT_LE(l->sizeHint().width(), l->width());
    EXPECT_LE(l->sizeHint().height(), l->height());
    // measure() adds one font height for each part between "\r\n", so at 19 pixels two lines come
    // to about 38, while one line would stay below 30.
    EXPECT_GT(w.label->height(), 30) << "two lines measured";
}

TEST(ControlViews, PressingAButtonReachesTheCoreAfterTheInputEvent) {
    BoundWindow w;
    int clicks = 0;
    w.button->onClick = [&] { ++clicks; };
    auto* b = qobject_cast<QPushButton*>(w.viewOf(*w.button));

    // mouseClick() delivers press and release before it returns, so a handler called straight from
    // the button's signal would already have counted 1 on the next line.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks, 0) << "queued behind the input event";
    settle();
    EXPECT_EQ(clicks, 1);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        b->setFocus();
        QTest::keyClick(b, key);
        settle();
    }
    // One mouse click and three keys make 4. The settle() in each round lets a queued press run
    // before the next key is sent.
    EXPECT_EQ(clicks, 4) << "Enter, keypad Enter and Space press the focused button";
}

// Created in one order, tabbed in another: the chain follows the models' tab order per parent
// and enters the group at the group's place.
TEST(ControlViews, TabOrderFollowsTheModelsPerParent) {
    app();
    QWidget window;
    Button third("Third", nullptr, Rect{0, 0, 10, 10}, "C");
    Button first("First", nullptr, Rect{0, 20, 10, 10}, "A");
    GroupBox group("Group", nullptr, Rect{0, 40, 100, 40}, "G");
    Button groupSecond("GroupSecond", &group, Rect{0, 10, 10, 10}, "y");
    Button groupFirst("GroupFirst", &group, Rect{20, 10, 10, 10}, "x");
    // The numbers count within one parent: 0 to 2 on the window, 0 and 1 in the group. First (0)
    // is followed by the group (1), which yields GroupFirst (0) and GroupSecond (1), and then
    // comes Third (2).
    third.setTabOrder(2);
    first.setTabOrder(0);
    group.setTabOrder(1);
    groupSecond.setTabOrder(1);
    groupFirst.setTabOrder(0);
    ControlViews views(window, directCall());
    views.createAll({&third, &first, &group, &groupSecond, &groupFirst});

    std::vector<QString> chain;
    QWidget* w = views.view(&first);
    // The focus chain is a ring, so four rounds from First meet each of the four buttons once if
    // the order is right.
    for (int i = 0; i < 4; ++i) {
        chain.push_back(w->objectName());
        // The ring also holds the window and the group box, which are stepped over. Stepping
        // before testing keeps the loop from stopping on the button just recorded.
        do {
            w = w->nextInFocusChain();
        } while (qobject_cast<QPushButton*>(w) == nullptr);
    }
    EXPECT_EQ(chain, (std::vector<QString>{"First", "GroupFirst", "GroupSecond", "Third"}));
}

}  // namespace
}  // namespace mk::qt

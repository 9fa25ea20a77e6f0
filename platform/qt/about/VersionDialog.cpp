/*
 * Joins the core's form to a Qt window in both directions. The constructor builds the form, copies
 * its caption, font, colour and size to the window and then creates widgets for its controls.
 * Hovering goes from the widgets to the form, while the form steers the window through the host
 * methods, having been given *this.
 */
#include "platform/qt/about/VersionDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>

#include "core/about/MakerSite.h"
#include "platform/qt/about/BevelLabelView.h"

namespace mk::qt {

VersionDialog::VersionDialog(VersionDialogDeps deps)
    : QDialog(deps.owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      call_(std::move(deps.call)) {
    form_ = std::make_unique<VersionForm>(
        VersionFormDeps{deps.http, shell_, deps.metrics, *this, deps.dpi,
                        makerSiteUrl(deps.settings.readString(MakerSiteSection, MakerSiteKey))});
    const Form& window = form_->Window;
    setWindowTitle(QString::fromStdString(window.caption()));
    setAccessibleName(windowTitle());
    setFont(fontOf(window.font));
    paintFormBackground(*this, window.color);
    setFixedSize(window.clientWidth(), window.clientHeight());

    views_ = std::make_unique<ControlViews>(
        *this, call_, QPixmap::fromImage(resourcePng(QStringLiteral(":/mirokane/Logo.png"))));
    // Set before createAll, which makes the widgets. The cast is unchecked, so it relies on being
    // handed bevel labels only; the view keeps a reference to the model.
    views_->makeBevelLabel = [](QWidget* parent, const Control& c) -> QWidget* {
        return new BevelLabelView(parent, static_cast<const BevelLabel&>(c));
    };
    views_->createAll(form_->Window.controls());
    views_->onHover = [this](Control& c, bool entered) {
        if (&c == form_->LblURL.get()) {
            if (entered) {
                form_->LblURLMouseEnter();
            } else {
                form_->LblURLMouseLeave();
            }
        }
    };
}

VersionDialog::~VersionDialog() = default;

void VersionDialog::showModal() {
    if (isVisible()) {
        setForeground();
        return;
    }
    // The check runs before the dialog becomes visible, as at every showing.
    call_([this] { form_->FormShow(); });
    const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->geometry();
    // On a 1920x1080 screen at the origin a 300x200 dialog goes to (959 - 149, 539 - 99) = (810,
    // 440).
    move(screen.center() - rect().center());
    QEventLoop loop;
    const auto finished = QObject::connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // open() returns at once, so the local loop does the waiting; it is connected beforehand so
    // that no finish is missed.
    open();
    setForeground();
    loop.exec();
    QObject::disconnect(finished);
}

void VersionDialog::processMessages() {
    QCoreApplication::processEvents();
}

void VersionDialog::show() {
    QDialog::show();
    setForeground();
}

void VersionDialog::setForeground() {
    raise();
    activateWindow();
}

// done() emits finished, which ends the loop in showModal().
void VersionDialog::close() {
    done(QDialog::Rejected);
}

TextSize VersionDialog::outerSize() {
    const QRect r = frameGeometry();
    return {r.width(), r.height()};
}

TextSize VersionDialog::screenSize() {
    const QRect r = screen()->geometry();
    return {r.width(), r.height()};
}

}  // namespace mk::qt

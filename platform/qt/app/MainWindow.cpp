#include "platform/qt/app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QVariant>
#include <QWindow>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QToolTip>

#include "platform/qt/app/ProgramIconPixels.h"
#include "platform/qt/common/FormServices.h"

namespace mk::qt {

QIcon programIcon() {
    // Made once and kept by the application: the window, the tray and the boxes share the
    // pixmaps rather than each making all seven.
    constexpr const char* kKept = "mirokaneProgramIcon";
    const QVariant kept = qApp->property(kKept);
    if (kept.isValid()) {
        return kept.value<QIcon>();
    }
    QIcon icon;
    for (const IconPixels& size : kProgramIcons) {
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(size.pixels), size.size, size.size,
                   static_cast<qsizetype>(size.size) * 4, QImage::Format_ARGB32_Premultiplied)));
    }
    qApp->setProperty(kKept, icon);
    return icon;
}

namespace {

// A tool window keeps out of the taskbar; the caption bar has no close box, as the form closes
// from its own buttons and the tray menu.
constexpr Qt::WindowFlags kToolFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
constexpr Qt::WindowFlags kTaskbarFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// A minimised window waits for a tray to come every few seconds; one in the tray checks that
// the tray is still there once a minute, as the program otherwise sleeps that long.
constexpr int kTrayWatchMs = 2000;
constexpr int kTrayGoneWatchMs = 60'000;

}  // namespace

// Each event a user's action brings may change what is seen or due: the form plans its next
// tick after it.
MainWindow::MainWindow(CoreCall call)
    : QWidget(nullptr, kToolFlags),
      call_([this, call = std::move(call)](const std::function<void()>& f) {
          call([&] {
              f();
              if (form_ != nullptr) {
                  form_->replan();
              }
          });
      }) {
    setWindowIcon(programIcon());
    tray_.setIcon(programIcon());
    trayWatch_.setInterval(kTrayWatchMs);
    QObject::connect(&trayWatch_, &QTimer::timeout, this, [this] { followTray(); });
}

MainWindow::~MainWindow() {
    tray_.hide();
}

void MainWindow::bind(MainForm& form) {
    form_ = &form;
    setWindowTitle(QString::fromStdString(form.Window.caption()));
    setAccessibleName(windowTitle());
    setFont(fontOf(form.Window.font));
    paintFormBackground(*this, form.Window.color);

    views_ = std::make_unique<ControlViews>(*this, call_);
    views_->createAll(form.Window.controls());

    form.Window.setObserver([this](Form&, Prop p) { applyForm(p); });
    applyForm(Prop::Bounds);

    // Single-shot, armed for the delay the form plans; precise, since it meets the turn of the
    // shown seconds.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // Queued: the tick runs after the timer's own handler has returned. A notice box opened by
    // the tick runs its event loop inside the tick, where the next tick, planned before the box
    // opened, must still come. A tick still queued when the timer is armed again or stopped is
    // dropped, as a killed Windows timer drops its WM_TIMER.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this, armed = timerArmed_] {
                if (armed != timerArmed_) {
                    return;
                }
                call_([this] {
                    closeQueried_ = false;
                    form_->Timer1.tick();
                });
                // What the tick's notices changed follows once, now.
                views_->flush();
            },
            Qt::QueuedConnection);
    });
    form.Timer1.setObserver([this](Timer&) { applyTimer(); });
    // Between a tick's two halves the window shows the models: their changes are applied and
    // the widgets' pending paints done now, with no pass of the event loop (no other event runs
    // in the middle of the tick), before a notice may hold the window up.
    form.Timer1.setPresenter([this] {
        views_->flush();
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    });
    applyTimer();

    QObject::connect(&tray_, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) {
                             callLater(this, call_, [this] { form_->TrayIcon1.click(); });
                         }
                     });
    form.TrayIcon1.setObserver([this](TrayIcon&, TrayIcon::Event e) { applyTray(e); });
    applyTray(TrayIcon::Event::Hint);
    applyTray(TrayIcon::Event::PopupMenu);
    applyTray(TrayIcon::Event::Visible);
}

void MainWindow::applyForm(Prop p) {
    if (applyingState_) {
        return;
    }
    const Form& f = form_->Window;
    if (p == Prop::Bounds) {
        setFixedSize(f.clientWidth(), f.clientHeight());
        if (f.left() != 0 || f.top() != 0) {
            move(f.left(), f.top());
        }
    } else if (p == Prop::WindowState) {
        applyingState_ = true;
        if (f.windowState() == WindowState::Normal) {
            trayWatch_.stop();
            if (isMinimized()) {
                showNormal();
            } else {
                QWidget::show();
            }
        } else {
            minimise();
        }
        applyingState_ = false;
    }
}

void MainWindow::applyTimer() {
    ++timerArmed_;
    if (form_->Timer1.enabled()) {
        timer_.start(static_cast<int>(form_->Timer1.nextDelayMs()));
    } else {
        timer_.stop();
    }
}

void MainWindow::applyTray(TrayIcon::Event e) {
    const TrayIcon& model = form_->TrayIcon1;
    switch (e) {
        case TrayIcon::Event::Hint:
            tray_.setToolTip(toQt(model.hint()));
            if (tip_ == TipState::Shown) {
                // Qt leaves an open tip as it was shown: it follows the hint, or was closed.
                if (QToolTip::isVisible()) {
                    QToolTip::showText(QCursor::pos(), toQt(model.hint()),
                                       qobject_cast<QWidget*>(tipWatched_));
                } else {
                    QTimer::singleShot(0, this, [this] { tipChanged(TipState::Closed); });
                }
            }
            break;
        case TrayIcon::Event::Balloon: {
            // The desktop's notices show with a tray or without one; the tray's own balloon
            // only stands in when no notification service answers.
            const QString title = toQt(model.balloonTitle);
            const QString text = toQt(model.balloonHint);
            notifier_.notify(title, text, windowIcon(), [this, title, text] {
                tray_.showMessage(title, text, QSystemTrayIcon::Information,
                                  DesktopNotifier::kExpiryMs);
            });
            break;
        }
        case TrayIcon::Event::PopupMenu:
            // The menu is offered once the form attaches it (after the start times are known).
            tray_.setContextMenu(nullptr);
            menu_.reset();
            if (model.popupMenu() != nullptr) {
                menu_ = std::make_unique<MenuView>(*model.popupMenu(), call_);
                tray_.setContextMenu(menu_->menu());
            }
            break;
        case TrayIcon::Event::Visible:
            tray_.setVisible(model.visible());
            watchTip();
            break;
    }
}

void MainWindow::watchTip() {
    TipState state = TipState::Unknown;
    if (!trayAvailable()) {
        state = TipState::Closed;  // no tip to see
    } else if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(
                   QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        // The XEmbed icon is a widget of ours; Qt shows its tip on a tool-tip event.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0) {
                if (w != tipWatched_) {
                    w->installEventFilter(this);
                    tipWatched_ = w;
                }
                state = QToolTip::isVisible() ? TipState::Shown : TipState::Closed;
            }
        }
    }
    if (state != tip_) {
        tipChanged(state);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tipWatched_ && event->type() == QEvent::ToolTip && tip_ != TipState::Shown) {
        // The hint is brought up to date by a tick at once; the tip shown now follows it.
        tipChanged(TipState::Shown);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::tipChanged(TipState state) {
    tip_ = state;
    if (form_ != nullptr) {
        call_([this, state] { form_->TrayTipChanged(state); });
    }
}

void MainWindow::showCentred() {
    // Without a tray the taskbar is the way back to the window.
    setTaskbarEntry(!trayAvailable());
    const QRect screen = this->screen()->availableGeometry();
    move(screen.center() - rect().center());
    form_->Window.notePosition(x(), y());
    QWidget::show();
}

void MainWindow::processMessages() {
    QCoreApplication::processEvents();
}

void MainWindow::show() {
    QWidget::show();
    raise();
}

void MainWindow::setForeground() {
    raise();
    activateWindow();
}

void MainWindow::close() {
    // As a posted close: the handler that asked returns first.
    QTimer::singleShot(0, this, [this] { finishClose(); });
}

void MainWindow::queryClose() {
    if (closeQueried_ || form_ == nullptr) {
        return;
    }
    closeQueried_ = true;
    // The form never refuses a close.
    bool canClose = true;
    form_->FormCloseQuery(canClose);
}

void MainWindow::end() {
    finishClose();
}

void MainWindow::minimise() {
    const bool tray = trayAvailable();
    setTaskbarEntry(!tray);
    if (tray) {
        hide();
    } else if (!isMinimized() || !isVisible()) {
        showMinimized();
    }
    trayWatch_.start(tray ? kTrayGoneWatchMs : kTrayWatchMs);
}

void MainWindow::followTray() {
    if (form_ == nullptr || closing_ || form_->Window.windowState() == WindowState::Normal) {
        trayWatch_.stop();
        return;
    }
    const bool placed =
        trayAvailable() ? !isVisible() : isVisible() && isMinimized() && windowType() == Qt::Window;
    if (!placed) {
        applyingState_ = true;
        minimise();
        applyingState_ = false;
        watchTip();  // the tray came or went
    }
}

void MainWindow::setTaskbarEntry(bool entry) {
    const Qt::WindowFlags flags = entry ? kTaskbarFlags : kToolFlags;
    // Qt may add hints of its own: the kind of window is what counts.
    if (windowType() != (flags & Qt::WindowType_Mask)) {
        // Hides a shown window; the caller shows it again as it needs.
        setWindowFlags(flags);
    }
}

void MainWindow::finishClose() {
    if (closing_) {
        return;
    }
    closing_ = true;
    call_([this] { queryClose(); });
    timer_.stop();
    trayWatch_.stop();
    tray_.hide();
    QWidget::hide();
    if (onClosed) {
        onClosed();
    }
}

TextSize MainWindow::outerSize() {
    const QRect r = frameGeometry();
    return {r.width(), r.height()};
}

TextSize MainWindow::screenSize() {
    const QRect r = screen()->geometry();
    return {r.width(), r.height()};
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close from the window manager minimises the window (into the tray when there is one);
    // the program ends from its own buttons and menu.
    event->ignore();
    if (!closing_) {
        call_([this] { form_->Window.setWindowState(WindowState::Minimized); });
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (form_ != nullptr && isVisible()) {
        form_->Window.notePosition(x(), y());
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || form_ == nullptr || applyingState_) {
        return;
    }
    applyingState_ = true;
    if (isMinimized()) {
        form_->Window.setWindowState(WindowState::Minimized);
        // Into the tray, or kept on the taskbar; after this event, as it may change the flags.
        QTimer::singleShot(0, this, [this] { followTray(); });
        trayWatch_.start();
    } else if (isVisible()) {
        // Back from the taskbar: the texts are shown again.
        form_->Window.setWindowState(WindowState::Normal);
        trayWatch_.stop();
    }
    applyingState_ = false;
    form_->replan();
}

}  // namespace mk::qt

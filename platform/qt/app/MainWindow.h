#pragma once
// The main window: a thin Qt view of the core's MainForm. It renders the control models, turns
// user input, timer ticks and tray clicks into calls on the form, and keeps the tray icon.

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "core/app/DesktopServices.h"
#include "core/app/MainForm.h"
#include "platform/qt/common/ControlViews.h"
#include "platform/qt/common/MenuView.h"
#include "platform/qt/notify/DesktopNotifier.h"

namespace mk::qt {

// The main window is a tool window from its creation, which keeps it out of the taskbar; there
// is nothing left to remove later.
class Taskbar : public ITaskbar {
public:
    void hideButton() override {}
};

class MainWindow : public QWidget, public IFormHost {
public:
    // call: how a user's action reaches the core (see CoreCall).
    explicit MainWindow(CoreCall call);
    ~MainWindow() override;

    // Creates the widgets from the form's models, binds them, and adds the tray icon.
    void bind(MainForm& form);
    // Centres the window on its screen and shows it, as the event loop starts.
    void showCentred();
    // Runs the form's close query (which writes Config.ini) unless it ran since the last tick:
    // the close path, the session's end and the program's quit each ask, and one write does.
    void queryClose();
    // Ends the program through the close path at once, for an end asked from outside: a
    // signal, the session's end, the system's shut-down. However many come, 終了 among them,
    // the close query runs once.
    void end();
    // A minimised window waits in the tray when there is one; without a tray it stays
    // minimised on the taskbar, the only way back. Checked every few seconds while minimised,
    // so that a tray that comes later takes over and one that goes gives the window back.
    void followTray();

    ControlViews& views() { return *views_; }
    QSystemTrayIcon& tray() { return tray_; }
    MenuView* menuView() { return menu_.get(); }

    // IFormHost
    void processMessages() override;
    void show() override;
    void setForeground() override;
    void close() override;
    TextSize outerSize() override;
    TextSize screenSize() override;

    // The program quits after a close that the form accepted.
    std::function<void()> onClosed;
    // Whether the desktop has a tray; replaceable for tests.
    std::function<bool()> trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyForm(Prop p);
    void applyTimer();
    void applyTray(TrayIcon::Event e);
    void finishClose();
    void minimise();
    void setTaskbarEntry(bool entry);
    // Whether the tray's tip can be watched: the XEmbed tray's icon is our own widget, whose
    // tip Qt shows; a StatusNotifier host draws its own and never says.
    void watchTip();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void tipChanged(TipState state);

    CoreCall call_;
    MainForm* form_ = nullptr;
    std::unique_ptr<ControlViews> views_;
    std::unique_ptr<MenuView> menu_;
    QTimer timer_;
    unsigned timerArmed_ = 0;  // counts the arming, so that a tick queued before is dropped
    QObject* tipWatched_ = nullptr;
    TipState tip_ = TipState::Unknown;
    QSystemTrayIcon tray_;
    QTimer trayWatch_;
    DesktopNotifier notifier_;
    bool applyingState_ = false;
    bool closeQueried_ = false;
    bool closing_ = false;
};

// Our icon, in every size the program carries.
QIcon programIcon();

}  // namespace mk::qt

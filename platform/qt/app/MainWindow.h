#pragma once
// The main window: a thin Qt view of the core's MainForm. It renders the control models, turns
// user input, timer ticks and tray clicks into calls on the form, and keeps the tray icon.

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "core/app/MainForm.h"
#include "platform/qt/app/ControlViews.h"
#include "platform/qt/app/MenuView.h"

namespace mk::qt {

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

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyForm(Prop p);
    void applyTimer();
    void applyTray(TrayIcon::Event e);
    void finishClose();

    CoreCall call_;
    MainForm* form_ = nullptr;
    std::unique_ptr<ControlViews> views_;
    std::unique_ptr<MenuView> menu_;
    QTimer timer_;
    QSystemTrayIcon tray_;
    bool applyingState_ = false;
    bool closeQueried_ = false;
    bool closing_ = false;
};

// Our icon, in every size the program carries.
QIcon programIcon();

}  // namespace mk::qt

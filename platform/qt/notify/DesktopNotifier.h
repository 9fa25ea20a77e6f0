#pragma once
// Balloon notices through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), which shows them with a tray or without one. The call does not wait:
// when no service answers, the fallback runs instead, later, on the GUI thread.

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

namespace mk::qt {

class DesktopNotifier : public QObject {
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    // How long a notice stays up, and how long the service has to answer.
    static constexpr int kExpiryMs = 10'000;
    static constexpr int kAnswerMs = 4'000;

    // Sends one notice: app name "Mirokane?", the title and text, the program's icon, a 10 s
    // expiry. fallback runs when no service is on the bus, it answers with an error or not in
    // time; never after this object is gone.
    void notify(const QString& title, const QString& text, const QIcon& icon,
                std::function<void()> fallback);

private:
    QDBusConnection bus_;
};

}  // namespace mk::qt

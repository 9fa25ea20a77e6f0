/*
 * Sends a desktop notification over D-Bus without waiting for the reply. The caller's fallback
 * runs inside notify() if the bus is not connected, or later from the event loop if the call ends
 * in an error, a timeout included; it runs at most once.
 */
#include "platform/qt/notify/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QVariantMap>

namespace mk::qt {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The picture itself, so that a copy run from its build folder (no installed icon theme
// entry) shows its icon too: (width, height, row stride, alpha, bits per sample, channels,
// RGBA bytes).
QVariant imageData(const QIcon& icon) {
    // This format fixes the byte order as R, G, B, A on any machine. The size is read back from
    // the image, since the pixmap may differ from 48 by 48.
    const QImage image = icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        return {};
    }
    QDBusArgument data;
    data.beginStructure();
    // The types and their order form the D-Bus signature. At 48 by 48 the stride is 192 and the
    // array 9216 bytes, which QByteArray copies.
    data << image.width() << image.height() << static_cast<int>(image.bytesPerLine()) << true << 8
         << 4
         << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                       static_cast<qsizetype>(image.sizeInBytes()));
    data.endStructure();
    return QVariant::fromValue(data);
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

void DesktopNotifier::notify(const QString& title, const QString& text, const QIcon& icon,
                             std::function<void()> fallback) {
    if (!bus_.isConnected()) {
        fallback();
        return;
    }
    // The uchar goes out as a D-Bus byte; a plain 1 would be sent as a 32-bit integer.
    QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
                      {QStringLiteral("desktop-entry"), QStringLiteral("mirokane")}};
    if (const QVariant image = imageData(icon); image.isValid()) {
        hints.insert(QStringLiteral("image-data"), image);
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    call << QStringLiteral("Mirokane?") << uint(0) << QStringLiteral("mirokane") << title << text
         << QStringList() << hints << kExpiryMs;
    // As a child of the notifier, the watcher goes away with it, and no fallback runs after that.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [fallback = std::move(fallback)](QDBusPendingCallWatcher* w) {
                         // The watcher is still emitting its signal here, so it must not be
                         // deleted at once.
                         w->deleteLater();
                         if (w->isError()) {
                             fallback();
                         }
                     });
}

}  // namespace mk::qt

#include "platform/qt/notify/DesktopNotifier.h"

#include <gtest/gtest.h>

#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

// With no session bus the notice goes to the tray's balloon instead of being lost.
TEST(DesktopNotifier, WithoutABusTheFallbackShowsTheNotice) {
    testing::app();
    DesktopNotifier notifier(QDBusConnection(QStringLiteral("no bus")));
    int fallbacks = 0;
    notifier.notify(QStringLiteral("Mirokane?"), QStringLiteral("PC作業開始から1時間経ちました。"),
                    QIcon(), [&] { ++fallbacks; });
    testing::settle();
    EXPECT_EQ(fallbacks, 1);
}

}  // namespace
}  // namespace mk::qt

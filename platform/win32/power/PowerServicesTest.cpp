#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/power/PowerServices.h"

namespace mk::win {
namespace {

// Only the privilege is tried here: the requests themselves would end the session or sleep.
TEST(PowerService, EnablesTheShutdownPrivilege) {
    EXPECT_TRUE(enableShutdownPrivilege());
}

}  // namespace
}  // namespace mk::win

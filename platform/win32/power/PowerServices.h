#pragma once
// Shutting down, restarting, logging off and sleeping on Windows.

#include <memory>

#include "core/power/PowerService.h"

namespace mk::win {

std::unique_ptr<IPowerService> makePowerService();
// Enables the shutdown privilege of this process; false when the adjustment was refused.
bool enableShutdownPrivilege();

}  // namespace mk::win

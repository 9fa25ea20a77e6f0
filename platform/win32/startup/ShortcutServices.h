#pragma once
// The start-up shortcut through the shell's link objects.

#include <memory>

#include "core/startup/ShortcutService.h"

namespace mk::win {

std::unique_ptr<IShortcutService> makeShortcutService();

}  // namespace mk::win

#pragma once
// Config.ini through the system's profile functions.

#include <memory>

#include "core/settings/IniStore.h"

namespace mk::win {

std::unique_ptr<IIniStoreFactory> makeIniStoreFactory();

}  // namespace mk::win

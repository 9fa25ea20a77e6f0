#pragma once

#include <string>

#include "core/forms/Dialogs.h"

namespace mk {

// Asks the desktop to open a file or an address in the program the user chose for it.
class IShell {
public:
    virtual ~IShell() = default;
    virtual void open(DialogOwner owner, const std::string& fileOrUrl) = 0;
};

}  // namespace mk

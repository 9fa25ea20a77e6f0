#pragma once
// What the main window alone needs from the desktop, one small interface per service.

#include <string>
#include <vector>

namespace mk {

// Removes the main window's button from the taskbar.
class ITaskbar {
public:
    virtual ~ITaskbar() = default;
    virtual void hideButton() = 0;
};

class IFolders {
public:
    virtual ~IFolders() = default;
    virtual std::string executablePath() = 0;
    virtual std::vector<std::string> commandLineArguments() = 0;  // without the program itself
    virtual std::string documentsFolder() = 0;                    // empty when unknown
    virtual void createFolders(const std::string& path) = 0;      // with missing parents
    virtual char pathDelimiter() = 0;
};

}  // namespace mk

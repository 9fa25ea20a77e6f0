#pragma once
// The program's own path and arguments, and the folders the settings live in.

#include <string>
#include <vector>

#include "core/app/DesktopServices.h"

namespace mk::lnx {

class Folders : public IFolders {
public:
    // The running program's file, symbolic links resolved.
    std::string executablePath() override;
    // The arguments after the program's name.
    std::vector<std::string> commandLineArguments() override;
    // The user's documents folder (xdg-user-dir DOCUMENTS, else ~/Documents), without a
    // trailing '/'; empty when unknown.
    std::string documentsFolder() override;
    // Creates the folder and any missing parents; failures are left for the next access.
    void createFolders(const std::string& path) override;
    char pathDelimiter() override { return '/'; }
};

}  // namespace mk::lnx

#pragma once
// The program's own path and arguments, and the folders the settings live in.

#include <string>
#include <vector>

namespace mk::lnx {

class Folders {
public:
    // The running program's file, symbolic links resolved.
    std::string executablePath();
    // The arguments after the program's name.
    std::vector<std::string> commandLineArguments();
    // The user's documents folder (xdg-user-dir DOCUMENTS, else ~/Documents), without a
    // trailing '/'; empty when unknown.
    std::string documentsFolder();
    // Creates the folder and any missing parents; failures are left for the next access.
    void createFolders(const std::string& path);
    char pathDelimiter() { return '/'; }
};

}  // namespace mk::lnx

#pragma once
// The program's own path and arguments, and the folders the settings live in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/DesktopServices.h"

namespace mk::lnx {

class Folders : public IFolders {
public:
    // The running program's file, symbolic links resolved.
    std::string executablePath() override;
    // The arguments after the program's name.
    std::vector<std::string> commandLineArguments() override;
    // The user's documents folder by the XDG rule: XDG_DOCUMENTS_DIR of
    // $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents; never the home folder itself. Without
    // a trailing '/'; empty when HOME is unknown. Settings that a former lookup kept under the
    // home folder are moved there first (see moveFormerSettings).
    std::string documentsFolder() override;
    // Creates the folder and any missing parents; failures are left for the next access.
    void createFolders(const std::string& path) override;
    char pathDelimiter() override { return '/'; }
};

// XDG_DOCUMENTS_DIR in the text of a user-dirs.dirs file, "$HOME" expanded to home; nothing
// when the file has no such entry, or only one that is not an absolute path.
std::optional<std::string> documentsDirFromUserDirs(std::string_view text, const std::string& home);

// A former lookup put the data folder under the home folder whenever user-dirs.dirs named no
// documents folder. Its Config.ini moves to the documents folder's data folder, unless one is
// there already, in which case both stay as they are.
void moveFormerSettings(const std::string& home, const std::string& documents);

}  // namespace mk::lnx

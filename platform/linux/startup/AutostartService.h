#pragma once
// Start at log-on through the desktop's autostart folder: each entry is a .desktop file whose
// Exec line names the program.

#include <optional>
#include <string>
#include <vector>

#include "core/startup/ShortcutService.h"

namespace mk::lnx {

class AutostartService : public IShortcutService {
public:
    // $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset), without a trailing '/';
    // empty when there is no home folder.
    std::optional<std::string> specialFolder(SpecialFolder folder) override;
    std::string linkExtension() override { return ".desktop"; }

    // Writes an entry that starts target in workingDirectory with the arguments (one argument,
    // quoted as needed). False when the file could not be written.
    bool createLink(const std::string& linkPath, const std::string& target,
                    const std::string& workingDirectory,
                    const std::optional<std::string>& arguments) override;
    // The entry's program (its canonical path when it exists), folder and arguments; empty
    // when the file is no entry we can read or the entry is switched off.
    std::optional<LinkInfo> readLink(const std::string& linkPath) override;

    // Names of the plain files of a folder: no folders, no hidden files.
    std::vector<std::string> ordinaryFiles(const std::string& folder) override;
    bool deleteFile(const std::string& path) override;
    // Lower case for every letter with one, non-ASCII ones included; bytes that are not UTF-8
    // stay as they are.
    std::string toLower(const std::string& text) override;
};

}  // namespace mk::lnx

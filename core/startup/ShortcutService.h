#pragma once
// Shortcut files (or start-up entries) and the folders they live in.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mk {

// The folders the start-up registration works in.
enum class SpecialFolder { Startup };

struct LinkInfo {
    std::string target;
    std::string workingDirectory;
    std::string arguments;
};

// The shell could not make its shortcut object (or the object lacks an interface). The start-up
// routines do not handle it: it ends the handler that met it.
struct ShellObjectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class IShortcutService {
public:
    virtual ~IShortcutService() = default;
    // The file-system path of a shell special folder, without a trailing delimiter; empty when
    // the shell cannot resolve it.
    virtual std::optional<std::string> specialFolder(SpecialFolder folder) = 0;
    // The file extension of a shortcut, with its dot (".lnk").
    virtual std::string linkExtension() = 0;
    // Saves a new shortcut; true only when the save succeeded. Without arguments none are set.
    // Throws ShellObjectError.
    virtual bool createLink(const std::string& linkPath, const std::string& target,
                            const std::string& workingDirectory,
                            const std::optional<std::string>& arguments) = 0;
    // Reads a shortcut; empty when the file cannot be loaded as one. Throws ShellObjectError.
    virtual std::optional<LinkInfo> readLink(const std::string& linkPath) = 0;
    // Names of the ordinary files of a folder (no directories, hidden or system entries), in
    // the order the file system returns them.
    virtual std::vector<std::string> ordinaryFiles(const std::string& folder) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // The system's locale-aware lower-casing.
    virtual std::string toLower(const std::string& text) = 0;
};

}  // namespace mk

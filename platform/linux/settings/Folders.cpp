#include "platform/linux/settings/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/settings/SettingsFile.h"

namespace mk::lnx {

namespace {

std::string withoutTrailingDelimiter(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string Folders::executablePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::vector<std::string> Folders::commandLineArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (!args.empty()) {
        args.erase(args.begin());
    }
    return args;
}

std::string Folders::documentsFolder() {
    const char* homeVariable = std::getenv("HOME");
    if (homeVariable == nullptr || homeVariable[0] != '/') {
        return {};
    }
    const std::string home = withoutTrailingDelimiter(homeVariable);
    // A relative XDG_CONFIG_HOME is no setting at all.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configHome != nullptr && configHome[0] == '/'
                                   ? withoutTrailingDelimiter(configHome)
                                   : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
    const std::string userDirs(std::istreambuf_iterator<char>(in), {});
    const std::string documents =
        documentsDirFromUserDirs(userDirs, home).value_or(home + "/Documents");
    moveFormerSettings(home, documents);
    return documents;
}

std::optional<std::string> documentsDirFromUserDirs(std::string_view text,
                                                    const std::string& home) {
    constexpr std::string_view kName = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (!line.starts_with(kName)) {
            continue;  // comments and the other folders
        }
        line.remove_prefix(kName.size());
        // The file is shell text: a value in double quotes with backslash escapes, or a bare
        // word. Only a leading $HOME is expanded, as xdg-user-dirs writes it.
        const bool quoted = !line.empty() && line.front() == '"';
        if (quoted) {
            line.remove_prefix(1);
        }
        std::string value;
        bool variable = false;  // the value begins with an unescaped '$'
        bool escaped = false;
        for (const char c : line) {
            if (escaped) {
                value += c;
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (quoted ? c == '"' : (c == ' ' || c == '\t' || c == '\r' || c == '#')) {
                break;
            } else {
                variable = variable || (value.empty() && c == '$');
                value += c;
            }
        }
        if (variable) {
            const std::size_t length = value.starts_with("${HOME}") ? 7
                                       : value.starts_with("$HOME") ? 5
                                                                    : 0;
            if (length == 0 || (value.size() > length && value[length] != '/')) {
                value.clear();  // another variable: no path this program can use
            } else {
                value = home + value.substr(length);
            }
        }
        // The last assignment counts, as when the shell reads the file.
        found = value;
    }
    if (!found || found->empty() || found->front() != '/') {
        return std::nullopt;
    }
    std::string path = withoutTrailingDelimiter(*found);
    // The home folder itself is how the file says there is no documents folder.
    if (path == withoutTrailingDelimiter(home)) {
        return std::nullopt;
    }
    return path;
}

void moveFormerSettings(const std::string& home, const std::string& documents) {
    namespace fs = std::filesystem;
    if (withoutTrailingDelimiter(home) == withoutTrailingDelimiter(documents)) {
        return;
    }
    const fs::path former = configFilePath(dataFolderPath(withoutTrailingDelimiter(home), '/'));
    const fs::path current = configFilePath(dataFolderPath(documents, '/'));
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(former, ec)) ||
        fs::exists(fs::symlink_status(current, ec))) {
        return;
    }
    fs::create_directories(current.parent_path(), ec);
    fs::rename(former, current, ec);
    if (ec) {
        // Another file system: copy, and remove the former file only once the copy is whole.
        fs::path temp = current;
        temp += ".tmp";
        fs::copy_file(former, temp, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            fs::rename(temp, current, ec);
        }
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return;
        }
        fs::remove(former, ec);
    }
    // The folders the former lookup made go too, when nothing else is in them.
    fs::remove(former.parent_path(), ec);
    fs::remove(former.parent_path().parent_path(), ec);
}

void Folders::createFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

}  // namespace mk::lnx

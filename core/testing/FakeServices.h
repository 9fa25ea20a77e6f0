/*
 * Replaces the power and shortcut services with fakes that record their calls and answer from
 * public fields a test sets beforehand. The shortcut fake creates, reads, lists and deletes links
 * in one shared list of files, so the effect of one call shows in the next. Its paths are compared
 * in lower case throughout.
 */
#pragma once
// Fakes of the power and start-up services.

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/power/PowerService.h"
#include "core/startup/ShortcutService.h"

namespace mk::testing {

class FakePowerService : public IPowerService {
public:
    PowerRequestResult request(PowerAction action) override {
        // Recorded before the callback runs, so the callback already sees this request. The result
        // is read after it, so the callback can still change the answer.
        requests.push_back(action);
        if (whileRequest) {
            whileRequest();
        }
        return result;
    }
    PowerRequestResult result = PowerRequestResult::Requested;
    std::vector<PowerAction> requests;
    std::function<void()> whileRequest;  // runs inside the request (a suspend and resume)
};

// One entry of the fake file system; a shortcut carries its content.
struct FakeFile {
    std::string path;  // full path, as created
    // Empty for a file that is no shortcut; readLink then answers just as it does for a missing
    // file.
    std::optional<LinkInfo> link;
    bool hidden = false;
    bool system = false;
    bool directory = false;
};

// A folder tree that, like the Windows file system, ignores letter case in paths. Files are
// listed in the order they were added.
class FakeShortcutService : public IShortcutService {
public:
    std::optional<std::string> specialFolder(SpecialFolder folder) override {
        auto it = std::find_if(folders.begin(), folders.end(),
                               [&](const auto& f) { return f.first == folder; });
        if (it == folders.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    std::string linkExtension() override { return ".lnk"; }
    bool createLink(const std::string& linkPath, const std::string& target,
                    const std::string& workingDirectory,
                    const std::optional<std::string>& arguments) override {
        // Thrown before anything is recorded, unlike failCreate, which leaves the attempt in
        // created.
        if (shellObjectMissing) {
            throw ShellObjectError("no shell link object");
        }
        const LinkInfo info{target, workingDirectory, arguments.value_or("")};
        created.push_back({linkPath, info});
        // Kept in step with created, index for index, because LinkInfo turns missing arguments
        // into an empty string.
        createdWithArguments.push_back(arguments.has_value());
        if (failCreate) {
            return false;
        }
        // An existing file of that path gets the new link in place and keeps its position and its
        // flags.
        if (FakeFile* f = find(linkPath)) {
            f->link = info;
        } else {
            files.push_back({linkPath, info});
        }
        return true;
    }
    std::optional<LinkInfo> readLink(const std::string& linkPath) override {
        if (shellObjectMissing) {
            throw ShellObjectError("no shell link object");
        }
        const FakeFile* f = find(linkPath);
        if (f == nullptr) {
            return std::nullopt;
        }
        return f->link;
    }
    std::vector<std::string> ordinaryFiles(const std::string& folder) override {
        // The folder is lowered and given one closing backslash, then compared with each path up
        // to and including its last backslash. A file in a subfolder has a longer such part and
        // drops out. An empty folder stays empty and matches nothing, since that part holds at
        // least the backslash.
        std::string dir = lower(folder);
        if (!dir.empty() && dir.back() != '\\') {
            dir += '\\';
        }
        std::vector<std::string> names;
        for (const FakeFile& f : files) {
            const auto cut = f.path.find_last_of('\\');
            if (cut == std::string::npos || lower(f.path.substr(0, cut + 1)) != dir) {
                continue;
            }
            if (!f.hidden && !f.system && !f.directory) {
                names.push_back(f.path.substr(cut + 1));
            }
        }
        return names;
    }
    bool deleteFile(const std::string& path) override {
        // Logged before the outcome is known, so refused and failed deletions appear as well.
        deleted.push_back(path);
        if (failDelete) {
            return false;
        }
        const FakeFile* f = find(path);
        if (f == nullptr || f->directory) {
            return false;
        }
        // The pointer leads into the vector's own storage, so its distance from data() is the
        // index to erase.
        files.erase(files.begin() + (f - files.data()));
        return true;
    }
    std::string toLower(const std::string& text) override { return lower(text); }

    // Null when nothing matches. The pointer must not be kept across a change of files, which can
    // move the elements.
    FakeFile* find(const std::string& path) {
        auto it = std::find_if(files.begin(), files.end(),
                               [&](const FakeFile& f) { return lower(f.path) == lower(path); });
        return it == files.end() ? nullptr : &*it;
    }

    static std::string lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }

    std::vector<std::pair<SpecialFolder, std::string>> folders{
        {SpecialFolder::Startup, "C:\\Users\\user\\Startup"}};
    std::vector<FakeFile> files;
    std::vector<std::pair<std::string, LinkInfo>> created;
    std::vector<bool> createdWithArguments;
    std::vector<std::string> deleted;
    bool failCreate = false;
    bool failDelete = false;
    bool shellObjectMissing = false;  // the shell cannot make its shortcut object
};

}  // namespace mk::testing

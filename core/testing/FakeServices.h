#pragma once
// Fakes of the power and start-up services.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/power/PowerService.h"
#include "core/startup/ShortcutService.h"

namespace mk::testing {

class FakePowerService : public IPowerService {
public:
    bool enableShutdownPrivilege() override {
        calls.push_back("privilege");
        return privilegeOk;
    }
    bool exitWindows(unsigned flags, unsigned reason) override {
        calls.push_back("exit:" + std::to_string(flags) + "," + std::to_string(reason));
        return exitOk;
    }
    bool setSystemPowerState(bool suspend, bool force) override {
        calls.push_back(std::string("power:") + (suspend ? "suspend" : "hibernate") +
                        (force ? ",force" : ""));
        if (whileRequest) {
            whileRequest();
        }
        return powerStateOk;
    }
    bool privilegeOk = true;
    bool exitOk = true;
    bool powerStateOk = true;
    std::vector<std::string> calls;
    std::function<void()> whileRequest;
};

struct FakeFile {
    std::string name;
    bool hidden = false;
    bool system = false;
    bool directory = false;
};

class FakeShortcutService : public IShortcutService {
public:
    std::optional<std::string> specialFolder(int csidl) override {
        auto it = folders.find(csidl);
        if (it == folders.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    bool createLink(const std::string& linkPath, const std::string& target,
                    const std::string& workingDirectory,
                    const std::optional<std::string>& arguments) override {
        created.push_back({linkPath, LinkInfo{target, workingDirectory, arguments.value_or("")}});
        if (failCreate) {
            return false;
        }
        links[linkPath] = LinkInfo{target, workingDirectory, arguments.value_or("")};
        return true;
    }
    std::optional<LinkInfo> readLink(const std::string& linkPath) override {
        auto it = links.find(linkPath);
        if (it == links.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    std::vector<std::string> ordinaryFiles(const std::string& folder) override {
        std::vector<std::string> names;
        for (const FakeFile& f : files[folder]) {
            if (!f.hidden && !f.system && !f.directory) {
                names.push_back(f.name);
            }
        }
        return names;
    }
    bool deleteFile(const std::string& path) override {
        deleted.push_back(path);
        if (failDelete) {
            return false;
        }
        return links.erase(path) > 0;
    }
    std::string toLower(const std::string& text) override {
        std::string s = text;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
            return static_cast<char>(std::tolower(c));
        });
        return s;
    }

    std::map<int, std::string> folders{{7, "C:\\Users\\user\\Startup"}};
    std::map<std::string, std::vector<FakeFile>> files;  // folder (with delimiter) -> entries
    std::map<std::string, LinkInfo> links;               // full path -> shortcut content
    std::vector<std::pair<std::string, LinkInfo>> created;
    std::vector<std::string> deleted;
    bool failCreate = false;
    bool failDelete = false;
};

}  // namespace mk::testing

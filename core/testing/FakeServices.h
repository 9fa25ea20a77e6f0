#pragma once
// Fakes of the power, start-up and speech services.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/notify/SpeechLibrary.h"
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

class FakeSpeechLibraryLoader : public ISpeechLibraryLoader {
public:
    std::uintptr_t load(const std::string& path) override {
        calls.push_back("load:" + path);
        return loadable ? 0x1000 : 0;
    }
    void* lookup(std::uintptr_t, const char* name) override {
        calls.push_back(std::string("lookup:") + name);
        return exported.count(name) ? static_cast<void*>(&token_) : nullptr;
    }
    void unload(std::uintptr_t) override { calls.push_back("unload"); }
    std::uint32_t callCreate(void*) override {
        calls.push_back("create");
        return createResult;
    }
    std::int32_t callPlay(void*, std::uint32_t hMe, const std::string& koe, std::int32_t iSpeed,
                          std::uintptr_t hWnd, std::uint32_t msg, std::uint32_t dwUser) override {
        calls.push_back("play");
        played.push_back(koe);
        lastArgs = {hMe, static_cast<std::uint32_t>(iSpeed), static_cast<std::uint32_t>(hWnd),
                    msg, dwUser};
        return playResult;
    }
    void callRelease(void*, std::uint32_t hMe) override {
        calls.push_back("release:" + std::to_string(hMe));
    }

    bool loadable = true;
    std::set<std::string> exported{"AquesTalkDa_Create", "AquesTalkDa_Play",
                                   "AquesTalkDa_Release"};
    std::uint32_t createResult = 7;
    std::int32_t playResult = 0;
    std::vector<std::string> calls;
    std::vector<std::string> played;
    std::vector<std::uint32_t> lastArgs;

private:
    int token_ = 0;
};

// Marks converted text so tests can see that the conversion happened.
class FakeCodePage : public ICodePage {
public:
    std::string toAnsi(const std::string& utf8) override { return "ansi:" + utf8; }
};

}  // namespace mk::testing

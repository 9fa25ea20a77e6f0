#pragma once
// The start-up registration: the shortcut (or start-up entry) that starts the program at
// log-on, how it is found again, and the decisions around it.

#include <string>
#include <vector>

#include "core/startup/ShortcutService.h"

namespace mk {

namespace startup {
inline constexpr const char* kArgument = "/S";
inline constexpr const char* kLinkName = "Mirokane";
}  // namespace startup

// Whether the program's shortcut is in the Startup folder, as far as this run knows.
enum class StartUpState { NotRegistered, Registered };

// The start-up button offers the step that changes the state.
const char* startUpCaption(StartUpState state);

std::string withTrailingDelimiter(const std::string& folder, char delim);

// Everything up to and including the last delimiter; empty when there is none.
std::string folderPart(const std::string& path, char delim);

// The file name after the last delimiter, extension included.
std::string fileNamePart(const std::string& path, char delim);

// The shortcut's file name: name + extension, or after the target's file name when name is
// empty.
std::string shortcutFileName(const std::string& name, const std::string& target, char delim,
                             const std::string& extension);

// A launch counts as a start-up launch only while a shortcut to the program is registered and
// the first argument is exactly the start-up argument.
bool isStartUpLaunch(const std::string& linkPath, const std::vector<std::string>& arguments);

// What the detection at start found.
struct StartUpDetection {
    bool registered = false;  // a shortcut to the program is in the Startup folder
    bool startUpLaunch = false;
};

// Owns the shortcut's path while the program runs. Calls into the shortcut service may throw
// ShellObjectError; it ends the handler that met it.
class StartUpRegistration {
public:
    StartUpRegistration(IShortcutService& shortcuts, std::string executablePath, char delim)
        : shortcuts_(shortcuts), exe_(std::move(executablePath)), delim_(delim) {}

    StartUpDetection DetectStartUp(const std::vector<std::string>& arguments);
    // The program's own shortcut in the Startup folder; true when it was saved.
    bool registerProgram();
    // Deletes the shortcut found or made; true when it is gone.
    bool removeProgram();
    // Changes only when a detection, a registration or a removal succeeds.
    StartUpState state() const { return state_; }

    void CreateShortCut(const std::string& target, const std::string& name, SpecialFolder folder);
    std::string GetSpecialFolder(SpecialFolder folder);
    std::string FindLinkToFile(const std::string& target, const std::string& folder);
    void ReadLinkInfo(const std::string& linkPath);

    const std::string& linkPath() const { return ALinkFilePath; }
    bool createShortCutOk() const { return CreateShortCutOk; }

private:
    IShortcutService& shortcuts_;
    std::string exe_;
    char delim_;

    std::string ALinkFilePath;
    bool CreateShortCutOk = false;
    std::string LinkFileName;
    std::string WorkDirectory;
    std::string Arguments;
    StartUpState state_ = StartUpState::NotRegistered;
};

}  // namespace mk

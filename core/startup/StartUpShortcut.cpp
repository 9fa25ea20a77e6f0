/*
 * Registers the program for start-up by keeping a shortcut to it in the Startup folder, and finds
 * that shortcut again by its target, not its name. Detection searches the folder and stores the
 * path found; registration stores the path it saved; removal deletes whatever path is stored, so
 * one of the other two has to come first. Files are reached only through the shortcut service,
 * while the free functions work on path texts alone.
 */
#include "core/startup/StartUpShortcut.h"

namespace mk {

std::string withTrailingDelimiter(const std::string& folder, char delim) {
    if (!folder.empty() && folder.back() == delim) {
        return folder;
    }
    // An empty folder becomes the bare delimiter, which is the root; callers that cannot accept
    // that have to test for empty first.
    return folder + delim;
}

std::string folderPart(const std::string& path, char delim) {
    const auto cut = path.find_last_of(delim);
    // The delimiter is kept: with '\\', "C:\\Apps\\a.exe" gives "C:\\Apps\\". A bare file name
    // gives an empty folder.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNamePart(const std::string& path, char delim) {
    const auto cut = path.find_last_of(delim);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string shortcutFileName(const std::string& name, const std::string& target, char delim,
                             const std::string& extension) {
    if (!name.empty()) {
        return name + extension;
    }
    return fileNamePart(target, delim) + "へのショートカット" + extension;
}

bool isStartUpLaunch(const std::string& linkPath, const std::vector<std::string>& arguments) {
    return !linkPath.empty() && !arguments.empty() && arguments.front() == startup::kArgument;
}

void StartUpRegistration::CreateShortCut(const std::string& target, const std::string& name,
                                         SpecialFolder folderId) {
    // Cleared first, so that an unresolved folder, a failed save or an exception all leave it
    // false. The stored path changes only after a successful save.
    CreateShortCutOk = false;
    const std::optional<std::string> folder = shortcuts_.specialFolder(folderId);
    if (!folder) {
        return;
    }
    // Only the program's own shortcut in the Startup folder marks its launches as start-up
    // launches.
    std::optional<std::string> arguments;
    if (target == exe_ && folderId == SpecialFolder::Startup) {
        arguments = startup::kArgument;
    }
    const std::string path = withTrailingDelimiter(*folder, delim_) +
                             shortcutFileName(name, target, delim_, shortcuts_.linkExtension());
    if (shortcuts_.createLink(path, target, folderPart(target, delim_), arguments)) {
        ALinkFilePath = path;
        CreateShortCutOk = true;
    }
}

std::string StartUpRegistration::GetSpecialFolder(SpecialFolder folder) {
    return shortcuts_.specialFolder(folder).value_or(std::string());
}

std::string StartUpRegistration::FindLinkToFile(const std::string& target,
                                                const std::string& folder) {
    // An unresolved folder holds nothing; it must not turn into the root of the current drive.
    if (folder.empty()) {
        return {};
    }
    // Both sides are lower-cased, so a shortcut that spells the program's path in another case
    // still matches.
    const std::string wanted = shortcuts_.toLower(target);
    const std::string dir = withTrailingDelimiter(folder, delim_);
    for (const std::string& entry : shortcuts_.ordinaryFiles(dir)) {
        if (entry == "." || entry == "..") {
            continue;
        }
        // The name as the folder lists it: on a file system that tells case apart, a
        // lower-cased name would be another file.
        ReadLinkInfo(dir + entry);
        const std::string found = shortcuts_.toLower(LinkFileName);
        // Emptied before the comparison can return, so the details of one shortcut do not outlast
        // its turn in the loop.
        LinkFileName.clear();
        Arguments.clear();
        WorkDirectory.clear();
        // Only the target decides: a shortcut without the start-up argument counts as well.
        if (found == wanted) {
            return dir + entry;
        }
    }
    return {};
}

void StartUpRegistration::ReadLinkInfo(const std::string& linkPath) {
    const std::optional<LinkInfo> info = shortcuts_.readLink(linkPath);
    // All three members are replaced on every call, so a failed read cannot leave values from the
    // shortcut before it.
    LinkFileName = info ? info->target : std::string();
    WorkDirectory = info ? info->workingDirectory : std::string();
    Arguments = info ? info->arguments : std::string();
}

StartUpDetection StartUpRegistration::DetectStartUp(const std::vector<std::string>& arguments) {
    const std::string startupFolder = GetSpecialFolder(SpecialFolder::Startup);
    // Emptied before the search, so an exception from the service does not leave the path of an
    // earlier detection behind.
    ALinkFilePath.clear();
    ALinkFilePath = FindLinkToFile(exe_, startupFolder);
    state_ = ALinkFilePath.empty() ? StartUpState::NotRegistered : StartUpState::Registered;
    // The launch test uses the path just found: with the start-up argument but no shortcut in the
    // folder, the launch does not count as a start-up launch.
    return {.registered = !ALinkFilePath.empty(),
            .startUpLaunch = isStartUpLaunch(ALinkFilePath, arguments)};
}

bool StartUpRegistration::registerProgram() {
    CreateShortCut(exe_, startup::kLinkName, SpecialFolder::Startup);
    // A failed attempt leaves the state alone, since an earlier shortcut may still be there.
    if (CreateShortCutOk) {
        state_ = StartUpState::Registered;
    }
    return CreateShortCutOk;
}

bool StartUpRegistration::removeProgram() {
    // The state follows the deletion and not the request, so a shortcut that could not be deleted
    // still counts as registered.
    const bool removed = shortcuts_.deleteFile(ALinkFilePath);
    if (removed) {
        state_ = StartUpState::NotRegistered;
    }
    return removed;
}

const char* startUpCaption(StartUpState state) {
    return state == StartUpState::Registered ? "スタートアップから削除" : "スタートアップに登録";
}

}  // namespace mk

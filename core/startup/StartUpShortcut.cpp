#include "core/startup/StartUpShortcut.h"

#include "core/app/MainForm.h"

namespace mk {

std::string withTrailingDelimiter(const std::string& folder, char delim) {
    if (!folder.empty() && folder.back() == delim) {
        return folder;
    }
    return folder + delim;
}

std::string folderPart(const std::string& path, char delim) {
    const auto cut = path.find_last_of(delim);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNamePart(const std::string& path, char delim) {
    const auto cut = path.find_last_of(delim);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string shortcutFileName(const std::string& name, const std::string& target, char delim) {
    if (!name.empty()) {
        return name + ".lnk";
    }
    return fileNamePart(target, delim) + "へのショートカット.lnk";
}

bool isStartUpLaunch(const std::string& linkPath, const std::vector<std::string>& arguments) {
    return !linkPath.empty() && !arguments.empty() && arguments.front() == startup::kArgument;
}

void MainForm::CreateShortCut(const std::string& target, const std::string& name, int folderId) {
    CreateShortCutOk = false;
    const std::optional<std::string> folder = p_.shortcuts.specialFolder(folderId);
    if (!folder) {
        return;
    }
    const char delim = p_.folders.pathDelimiter();
    // Only the program's own shortcut in the Startup folder marks its launches as start-up
    // launches.
    std::optional<std::string> arguments;
    if (target == p_.folders.executablePath() && folderId == kCsidlStartup) {
        arguments = startup::kArgument;
    }
    const std::string path =
        withTrailingDelimiter(*folder, delim) + shortcutFileName(name, target, delim);
    if (p_.shortcuts.createLink(path, target, folderPart(target, delim), arguments)) {
        ALinkFilePath = path;
        CreateShortCutOk = true;
    }
}

std::string MainForm::GetSpecialFolder(int folderId) {
    return p_.shortcuts.specialFolder(folderId).value_or(std::string());
}

std::string MainForm::FindLinkToFile(const std::string& target, const std::string& folder) {
    // An unresolved folder holds nothing; it must not turn into the root of the current drive.
    if (folder.empty()) {
        return {};
    }
    const std::string wanted = p_.shortcuts.toLower(target);
    const std::string dir = withTrailingDelimiter(folder, p_.folders.pathDelimiter());
    for (const std::string& name : p_.shortcuts.ordinaryFiles(dir)) {
        const std::string entry = p_.shortcuts.toLower(name);
        if (entry == "." || entry == "..") {
            continue;
        }
        ReadLinkInfo(dir + entry);
        const std::string found = p_.shortcuts.toLower(LinkFileName);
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

void MainForm::ReadLinkInfo(const std::string& linkPath) {
    const std::optional<LinkInfo> info = p_.shortcuts.readLink(linkPath);
    LinkFileName = info ? info->target : std::string();
    WorkDirectory = info ? info->workingDirectory : std::string();
    Arguments = info ? info->arguments : std::string();
}

void MainForm::BtnStartUpClick() {
    // The caption is the only record of the registration while the program runs.
    if (BtnStartUp->caption() == startup::kRegisterCaption) {
        CreateShortCut(p_.folders.executablePath(), startup::kLinkName, kCsidlStartup);
        if (CreateShortCutOk) {
            p_.dialogs.showMessage("スタートアップに登録しました。");
            BtnStartUp->setCaption(startup::kRemoveCaption);
        } else {
            p_.dialogs.showMessage("スタートアップに登録できませんでした。");
        }
        return;
    }
    if (p_.shortcuts.deleteFile(ALinkFilePath)) {
        p_.dialogs.showMessage("スタートアップから削除しました。");
        BtnStartUp->setCaption(startup::kRegisterCaption);
    } else {
        p_.dialogs.showMessage("スタートアップから削除できませんでした。");
    }
}

void MainForm::DetectStartUp() {
    const std::string startupFolder = GetSpecialFolder(kCsidlStartup);
    ALinkFilePath.clear();
    ALinkFilePath = FindLinkToFile(p_.folders.executablePath(), startupFolder);
    BtnStartUp->setCaption(ALinkFilePath.empty() ? startup::kRegisterCaption
                                                 : startup::kRemoveCaption);
    IsStartUpStart = isStartUpLaunch(ALinkFilePath, p_.folders.commandLineArguments());
}

}  // namespace mk

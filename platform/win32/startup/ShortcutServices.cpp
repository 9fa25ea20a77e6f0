/*
 * Creates, reads, lists and deletes shortcuts through the shell and the file functions, with UTF-8
 * outside and UTF-16 inside. Creating and reading a link each build a fresh shell object, set or
 * query it through one interface and save or load it through the other. Both need COM to be
 * initialized on the calling thread. A shell object that cannot be made is thrown as
 * ShellObjectError, while ordinary failures come back as false, nullopt or an empty list.
 */
#include "platform/win32/startup/ShortcutServices.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

// The shell allocates item lists with the COM task allocator, so they must be freed with it.
struct IdListFreer {
    void operator()(PIDLIST_ABSOLUTE list) const { CoTaskMemFree(list); }
};
using UniqueIdList = std::unique_ptr<std::remove_pointer_t<PIDLIST_ABSOLUTE>, IdListFreer>;

using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

// The shell's shortcut object with the two interfaces the shortcut work needs.
struct ShellLink {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
};

// Both interfaces belong to one object: what is set through link is what file saves. The exception
// passes through createLink and readLink, so a caller can tell a broken shell from a bad file.
ShellLink makeShellLink() {
    ShellLink s;
    const HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, s.link.putVoid());
    if (FAILED(hr)) {
        throw ShellObjectError(errorText(static_cast<DWORD>(hr)));
    }
    s.file = s.link.as<IPersistFile>(IID_IPersistFile);
    if (!s.file) {
        throw ShellObjectError(errorText(static_cast<DWORD>(E_NOINTERFACE)));
    }
    return s;
}

int csidlOf(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Startup:
            break;
    }
    return CSIDL_STARTUP;
}

class ShortcutService : public IShortcutService {
public:
    std::optional<std::string> specialFolder(SpecialFolder folder) override {
        PIDLIST_ABSOLUTE raw = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, csidlOf(folder), &raw))) {
            return std::nullopt;
        }
        const UniqueIdList list(raw);
        wchar_t path[MAX_PATH] = {};
        if (!SHGetPathFromIDListW(list.get(), path)) {
            return std::nullopt;
        }
        return narrow(path);
    }

    std::string linkExtension() override { return ".lnk"; }

    bool createLink(const std::string& linkPath, const std::string& target,
                    const std::string& workingDirectory,
                    const std::optional<std::string>& arguments) override {
        // Starting from a new object means that saving over an existing shortcut keeps nothing of
        // the old one. Without arguments, the new link has none.
        const ShellLink s = makeShellLink();
        s.link->SetPath(widen(target).c_str());
        s.link->SetWorkingDirectory(widen(workingDirectory).c_str());
        if (arguments) {
            s.link->SetArguments(widen(*arguments).c_str());
        }
        // FALSE writes the file without making it the object's current one, which is enough for an
        // object dropped right after.
        return s.file->Save(widen(linkPath).c_str(), FALSE) == S_OK;
    }

    std::optional<LinkInfo> readLink(const std::string& linkPath) override {
        const ShellLink s = makeShellLink();
        if (FAILED(s.file->Load(widen(linkPath).c_str(), STGM_READ))) {
            return std::nullopt;
        }
        // Zeroed buffers make a field that the shell does not fill read as an empty string.
        wchar_t target[MAX_PATH] = {};
        wchar_t directory[MAX_PATH] = {};
        wchar_t arguments[MAX_PATH] = {};
        WIN32_FIND_DATAW unused{};
        s.link->GetPath(target, MAX_PATH, &unused, SLGP_UNCPRIORITY);
        s.link->GetWorkingDirectory(directory, MAX_PATH);
        s.link->GetArguments(arguments, MAX_PATH);
        return LinkInfo{narrow(target), narrow(directory), narrow(arguments)};
    }

    std::vector<std::string> ordinaryFiles(const std::string& folder) override {
        std::wstring pattern = widen(folder);
        // "C:\a" and "C:\a\" both become "C:\a\*.*".
        if (!pattern.empty() && pattern.back() != L'\\') {
            pattern += L'\\';
        }
        pattern += L"*.*";
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry{};
        const UniqueFind find(FindFirstFileW(pattern.c_str(), &entry));
        // A failed search is marked by INVALID_HANDLE_VALUE, not null. A missing folder therefore
        // gives the same empty list as one without matching files.
        if (find.get() == INVALID_HANDLE_VALUE) {
            return names;
        }
        constexpr DWORD skipped =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        // FindFirstFileW has already filled in the first entry, so it is tested before the next is
        // fetched. One of the skipped bits is enough to leave an entry out.
        do {
            if ((entry.dwFileAttributes & skipped) == 0) {
                names.push_back(narrow(entry.cFileName));
            }
        } while (FindNextFileW(find.get(), &entry));
        return names;
    }

    bool deleteFile(const std::string& path) override {
        return DeleteFileW(widen(path).c_str()) != FALSE;
    }

    std::string toLower(const std::string& text) override {
        std::wstring wide = widen(text);
        if (!wide.empty()) {
            // Lower-cases in place over an explicit length, so no terminator is needed; the guard
            // avoids a call on an empty buffer.
            CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        }
        return narrow(wide);
    }
};

}  // namespace

std::unique_ptr<IShortcutService> makeShortcutService() {
    return std::make_unique<ShortcutService>();
}

}  // namespace mk::win

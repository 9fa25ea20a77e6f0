// The settings store on the system's private-profile functions. Each call opens the file anew;
// every write goes to a copy beside the file that then replaces it in one move, so a crash
// never leaves the file truncated.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/settings/IniServices.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

// No value in the file can be this text, so it tells a missing key from an empty value.
constexpr wchar_t kMissing[] = L"\x1\x2<missing>\x2\x1";

// The profile text under section/key, or with a null key the section's key list (names
// separated and ended by nulls).
std::optional<std::wstring> profileString(const std::wstring& section, const wchar_t* key,
                                          const std::wstring& file) {
    std::wstring buffer(256, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD n = GetPrivateProfileStringW(section.c_str(), key, key ? kMissing : L"",
                                                 buffer.data(), size, file.c_str());
        // A full buffer is reported as size - 1 (a value) or size - 2 (a list).
        if (n + 2 < size) {
            buffer.resize(n);
            break;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
    if (key != nullptr && buffer == kMissing) {
        return std::nullopt;
    }
    return buffer;
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The file a symbolic link ends at, so that replacing it leaves the user's link in place; the
// path itself when it is no link, or when the link's target cannot be opened.
std::wstring finalTarget(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const UniqueHandle file(
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                                  static_cast<DWORD>(resolved.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            return path;
        }
        if (n < resolved.size()) {
            resolved.resize(n);
            break;
        }
        resolved.assign(n, L'\0');
    }
    // "\\?\C:\..." back to the plain form the profile functions take everywhere.
    constexpr std::wstring_view kLong = L"\\\\?\\";
    if (resolved.starts_with(kLong) && resolved.size() > 6 && resolved[5] == L':') {
        resolved.erase(0, kLong.size());
    }
    return resolved;
}

// A temporary file that is removed unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::wstring path_;
};

class WinIniStore : public IIniStore {
public:
    explicit WinIniStore(std::string path) : path_(std::move(path)), file_(widen(path_)) {}

    bool fileExists() override {
        const DWORD a = GetFileAttributesW(file_.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }

    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        const std::wstring wideKey = widen(key);
        const auto value = profileString(widen(section), wideKey.c_str(), file_);
        if (!value) {
            return std::nullopt;
        }
        return narrow(*value);
    }

    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        const std::wstring wideValue = widen(value);
        return replaceWith(widen(section), widen(key), wideValue.c_str());
    }

    bool deleteKey(const std::string& section, const std::string& key) override {
        if (!sectionHasKey(section, key)) {
            return true;
        }
        return replaceWith(widen(section), widen(key), nullptr);
    }

    bool sectionHasKey(const std::string& section, const std::string& key) override {
        const auto list = profileString(widen(section), nullptr, file_);
        const std::wstring wanted = widen(key);
        for (std::size_t at = 0; list && at < list->size();) {
            const std::size_t end = list->find(L'\0', at);
            const std::wstring name = list->substr(at, end == std::wstring::npos ? end : end - at);
            if (sameName(name, wanted)) {
                return true;
            }
            if (end == std::wstring::npos) {
                break;
            }
            at = end + 1;
        }
        return false;
    }

    std::string path() override { return path_; }

private:
    // One change (a null value deletes the key) made on a copy that then replaces the file.
    bool replaceWith(const std::wstring& section, const std::wstring& key, const wchar_t* value) {
        // A link the user made stays: its target is what gets replaced.
        const std::wstring target = finalTarget(file_);
        // A read-only file refuses the write, as the profile functions would on the file itself.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return false;
        }
        // One fixed name: a copy left by a write that was cut short (the program killed before
        // the move) is taken over by the next write instead of piling up beside the file. One
        // writer per file: the program runs once.
        TemporaryFile temp(target + L".tmp");
        SetFileAttributesW(temp.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        if (fileExists()) {
            if (!CopyFileW(target.c_str(), temp.path().c_str(), FALSE)) {
                return false;
            }
        } else {
            const UniqueHandle empty(CreateFileW(temp.path().c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (empty.get() == INVALID_HANDLE_VALUE) {
                return false;
            }
        }
        if (!WritePrivateProfileStringW(section.c_str(), key.c_str(), value, temp.path().c_str())) {
            return false;
        }
        {
            UniqueHandle written(CreateFileW(temp.path().c_str(), GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (written.get() == INVALID_HANDLE_VALUE || !FlushFileBuffers(written.get())) {
                return false;
            }
        }
        if (!MoveFileExW(temp.path().c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return false;
        }
        temp.keep();
        return true;
    }

    std::string path_;
    std::wstring file_;
};

class WinIniStoreFactory : public IIniStoreFactory {
public:
    IIniStore& open(const std::string& path) override {
        auto& store = stores_[path];
        if (!store) {
            store = std::make_unique<WinIniStore>(path);
        }
        return *store;
    }

private:
    std::map<std::string, std::unique_ptr<WinIniStore>> stores_;
};

}  // namespace

std::unique_ptr<IIniStoreFactory> makeIniStoreFactory() {
    return std::make_unique<WinIniStoreFactory>();
}

}  // namespace mk::win

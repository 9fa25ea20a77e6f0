// The Windows version, the WOW64 flag and the installation date in the registry.

#include <windows.h>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/clock/WorkStartSources.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

namespace {

// A function of a system DLL that older versions may lack, looked up at run time.
template <typename Fn>
Fn lookUp(const wchar_t* module, const char* name) {
    // GetModuleHandleW finds only modules already loaded and adds no reference; ntdll and kernel32
    // are present in every Win32 process, so nothing has to be loaded or freed.
    return procAddress<Fn>(GetModuleHandleW(module), name);
}

// Reads the version once, at construction. If neither call succeeds it stays 0.0, and
// versionAtLeast then answers false for the versions asked below.
class WinOsInfo {
public:
    WinOsInfo() {
        // RtlGetVersion tells the truth to programs without a compatibility manifest entry.
        using RtlGetVersionFn = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
        RTL_OSVERSIONINFOW info{.dwOSVersionInfoSize = sizeof(RTL_OSVERSIONINFOW)};
        if (auto rtlGetVersion = lookUp<RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion");
            rtlGetVersion != nullptr && rtlGetVersion(&info) == 0) {
            major_ = static_cast<int>(info.dwMajorVersion);
            minor_ = static_cast<int>(info.dwMinorVersion);
        } else {
            OSVERSIONINFOW v{.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW)};
            if (GetVersionExW(&v)) {
                major_ = static_cast<int>(v.dwMajorVersion);
                minor_ = static_cast<int>(v.dwMinorVersion);
            }
        }
    }

    // The minor number counts only when the majors are equal: 6.1 is at least 5.2, while 5.1 is
    // not.
    bool versionAtLeast(int major, int minor) const {
        return major_ > major || (major_ == major && minor_ >= minor);
    }

    static std::optional<bool> isWow64Process() {
        using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
        auto isWow64 = lookUp<IsWow64ProcessFn>(L"kernel32.dll", "IsWow64Process");
        // Empty means the function does not exist here, which is kept apart from a plain no.
        if (isWow64 == nullptr) {
            return std::nullopt;
        }
        BOOL flag = FALSE;
        isWow64(GetCurrentProcess(), &flag);
        return flag != FALSE;
    }

private:
    int major_ = 0;
    int minor_ = 0;
};

class InstallDateKey : public IInstallDateRegistry {
public:
    // The mask goes unchanged to RegOpenKeyExW, so the caller chooses the registry view along with
    // the rights.
    InstallDateRead read(std::uint32_t accessMask) override {
        using Status = InstallDateRead::Status;
        HKEY raw = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                          accessMask, &raw) != ERROR_SUCCESS) {
            return {Status::KeyMissing, 0};
        }
        // Owns the handle from here on, so each return below closes it.
        const UniqueKey key(raw);
        DWORD type = REG_NONE;
        DWORD value = 0;
        // In: the buffer's size; out: the bytes stored. With the type check below, only a
        // four-byte REG_DWORD is accepted; a longer value fails with ERROR_MORE_DATA and counts as
        // unreadable.
        DWORD size = sizeof value;
        const LSTATUS status = RegQueryValueExW(key.get(), L"InstallDate", nullptr, &type,
                                                reinterpret_cast<BYTE*>(&value), &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            return {Status::ValueMissing, 0};
        }
        if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) {
            return {Status::Unreadable, 0};
        }
        // Stored unsigned; read signed, so dates from 2038-01-19 on come out before 1970.
        return {Status::Found, static_cast<std::int32_t>(value)};
    }
};

}  // namespace

// Version 5.2 is weighed together with the WOW64 reading; version 6.0 alone decides the work
// history.
SystemFacts systemFacts() {
    const WinOsInfo os;
    return {.wow64 = IsWow64(WinOsInfo::isWow64Process(), os.versionAtLeast(5, 2)),
            .workHistory = workHistoryFor(os.versionAtLeast(6, 0))};
}

std::unique_ptr<IInstallDateRegistry> makeInstallDateRegistry() {
    return std::make_unique<InstallDateKey>();
}

}  // namespace mk::win

#include "platform/win32/Services.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

namespace {

class PowerService : public IPowerService {
public:
    bool enableShutdownPrivilege() override {
        // Only the adjustment's own answer counts: a token that could not be opened makes it
        // fail as well.
        HANDLE raw = nullptr;
        OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw);
        const UniqueHandle token(raw);
        LUID shutdown{};
        LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown);
        TOKEN_PRIVILEGES privileges{
            .PrivilegeCount = 1,
            .Privileges = {{.Luid = shutdown, .Attributes = SE_PRIVILEGE_ENABLED}},
        };
        DWORD returnedLength = 0;
        return AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr,
                                     &returnedLength) != FALSE;
    }

    bool exitWindows(unsigned flags, unsigned reason) override {
        return ExitWindowsEx(flags, reason) != FALSE;
    }

    bool setSystemPowerState(bool suspend, bool force) override {
        return SetSystemPowerState(suspend ? TRUE : FALSE, force ? TRUE : FALSE) != FALSE;
    }
};

}  // namespace

std::unique_ptr<IPowerService> makePowerService() {
    return std::make_unique<PowerService>();
}

}  // namespace mk::win

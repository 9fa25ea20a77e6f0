// Power requests on Windows: the shutdown privilege, then ExitWindowsEx or
// SetSystemPowerState.

#include <windows.h>

#include "platform/win32/power/PowerServices.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

namespace {

UINT exitFlags(PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            return EWX_SHUTDOWN;
        case PowerAction::Reboot:
            return EWX_REBOOT;
        default:
            return EWX_LOGOFF;
    }
}

class PowerService : public IPowerService {
public:
    PowerRequestResult request(PowerAction action) override {
        if (!enableShutdownPrivilege()) {
            return PowerRequestResult::Refused;
        }
        switch (action) {
            case PowerAction::Sleep:
            case PowerAction::Hibernate: {
                const BOOL suspend = action == PowerAction::Sleep ? TRUE : FALSE;
                return SetSystemPowerState(suspend, FALSE) ? PowerRequestResult::Requested
                                                           : PowerRequestResult::Refused;
            }
            default:
                // What the system makes of the request is not examined: the program closes
                // either way, writing its settings.
                ExitWindowsEx(exitFlags(action), 0);
                return PowerRequestResult::Requested;
        }
    }
};

}  // namespace

bool enableShutdownPrivilege() {
    // Only the adjustment's own answer counts: a token that could not be opened makes it fail
    // as well.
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
    return AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, &returnedLength) !=
           FALSE;
}

std::unique_ptr<IPowerService> makePowerService() {
    return std::make_unique<PowerService>();
}

}  // namespace mk::win

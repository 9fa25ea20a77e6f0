#include "platform/linux/power/LogindPower.h"

#include <string>

#include "platform/linux/common/Bus.h"
#include "platform/linux/common/Process.h"

namespace mk::lnx {

namespace {

PowerRequestResult logindAction(const char* can, const char* method) {
    const UniqueBus bus = openBus(BusKind::System);
    if (!bus) {
        return PowerRequestResult::Refused;
    }
    BusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus.get(), kLogindService, kLogindPath, kLogindManager, can, error.get(),
                           &reply, "") < 0) {
        return PowerRequestResult::Refused;
    }
    const UniqueMessage owned(reply);
    const char* answer = nullptr;
    if (sd_bus_message_read(reply, "s", &answer) < 0) {
        return PowerRequestResult::Refused;
    }
    // "yes", or "challenge": allowed once the user authenticates, which interactive allows.
    const std::string verdict = answer;
    if (verdict != "yes" && verdict != "challenge") {
        return PowerRequestResult::Refused;
    }
    BusError callError;
    if (sd_bus_call_method(bus.get(), kLogindService, kLogindPath, kLogindManager, method,
                           callError.get(), nullptr, "b", 1) < 0) {
        return PowerRequestResult::Refused;
    }
    return PowerRequestResult::Requested;
}

// The desktop's own log-off asks the applications to close; logind's ends the session.
PowerRequestResult logOff() {
    if (const UniqueBus session = openBus(BusKind::Session)) {
        if (nameHasOwner(session.get(), "org.gnome.SessionManager")) {
            BusError error;
            return sd_bus_call_method(session.get(), "org.gnome.SessionManager",
                                      "/org/gnome/SessionManager", "org.gnome.SessionManager",
                                      "Logout", error.get(), nullptr, "u", 0u) >= 0
                       ? PowerRequestResult::Requested
                       : PowerRequestResult::Refused;
        }
        if (nameHasOwner(session.get(), "org.kde.Shutdown")) {
            BusError error;
            return sd_bus_call_method(session.get(), "org.kde.Shutdown", "/Shutdown",
                                      "org.kde.Shutdown", "logout", error.get(), nullptr, "") >= 0
                       ? PowerRequestResult::Requested
                       : PowerRequestResult::Refused;
        }
    }
    if (findProgram("xfce4-session-logout")) {
        const std::optional<ProgramResult> run =
            runProgram({"xfce4-session-logout", "--logout"}, 30000);
        return run && run->exitCode == 0 ? PowerRequestResult::Requested
                                         : PowerRequestResult::Refused;
    }
    const UniqueBus bus = openBus(BusKind::System);
    if (!bus) {
        return PowerRequestResult::Refused;
    }
    BusError error;
    return sd_bus_call_method(bus.get(), kLogindService, kAutoSessionPath, kLogindSession,
                              "Terminate", error.get(), nullptr, "") >= 0
               ? PowerRequestResult::Requested
               : PowerRequestResult::Refused;
}

}  // namespace

PowerRequestResult LogindPower::request(PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            return logindAction("CanPowerOff", "PowerOff");
        case PowerAction::Reboot:
            return logindAction("CanReboot", "Reboot");
        case PowerAction::Sleep:
            return logindAction("CanSuspend", "Suspend");
        case PowerAction::Hibernate:
            return logindAction("CanHibernate", "Hibernate");
        case PowerAction::LogOff:
            return logOff();
    }
    return PowerRequestResult::Refused;
}

}  // namespace mk::lnx

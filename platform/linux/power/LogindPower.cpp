/*
 * Asks logind or the desktop session to shut down, restart, sleep, hibernate or log off, mostly
 * through asynchronous D-Bus calls. request() sends the first call and returns Pending. The owner
 * watches fds() and calls process(), which runs the reply handlers; these either send the next
 * call or store a result through finish(). process() then hands the result to onAnswer. One call
 * is in flight at a time, held by call_.
 */
#include "platform/linux/power/LogindPower.h"

#include <cstdint>
#include <cstring>
#include <iostream>

#include "platform/linux/common/Process.h"

namespace mk::lnx {

namespace {

// sd-bus reads an infinite time-out as "never give up on the reply".
constexpr std::uint64_t kNoTimeout = UINT64_MAX;

// The question that asks logind whether an action is possible, and the method that carries it out.
struct LogindMethod {
    const char* can;
    const char* method;
};

LogindMethod logindMethod(PowerAction action) {
    switch (action) {
        case PowerAction::ShutDown:
            return {"CanPowerOff", "PowerOff"};
        case PowerAction::Reboot:
            return {"CanReboot", "Reboot"};
        case PowerAction::Sleep:
            return {"CanSuspend", "Suspend"};
        case PowerAction::Hibernate:
            return {"CanHibernate", "Hibernate"};
        case PowerAction::LogOff:
            break;
    }
    // Log-off has no such pair; request() sends it to logOff() and never through ask().
    return {nullptr, nullptr};
}

// The user sees only the short Japanese sentence; the details go to the journal, which takes
// our standard error under systemd.
void logFailure(const std::string& step, const std::string& what) {
    std::cerr << "mirokane: " << step << ": " << what << '\n';
}

}  // namespace

// A null name means the call succeeded. The errors listed say only that no reply came, so the
// action may or may not have happened; any other, such as org.freedesktop.DBus.Error.AccessDenied,
// is a refusal.
PowerRequestResult verdictOfReply(const char* errorName) {
    if (errorName == nullptr) {
        return PowerRequestResult::Requested;
    }
    for (const char* noAnswer :
         {SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT, "org.freedesktop.DBus.Error.TimedOut",
          SD_BUS_ERROR_DISCONNECTED}) {
        if (std::strcmp(errorName, noAnswer) == 0) {
            return PowerRequestResult::Unanswered;
        }
    }
    return PowerRequestResult::Refused;
}

LogindPower::LogindPower()
    : system_(openBus(BusKind::System)), session_(openBus(BusKind::Session)) {}

LogindPower::~LogindPower() {
    // The slot refers to this object: drop it before the buses.
    call_.reset();
}

// A bus that could not be opened is left out, so the list may be empty. The descriptors still
// belong to the buses and must not be closed by the caller.
std::vector<int> LogindPower::fds() const {
    std::vector<int> out;
    for (sd_bus* bus : {system_.get(), session_.get()}) {
        if (bus != nullptr) {
            out.push_back(sd_bus_get_fd(bus));
        }
    }
    return out;
}

void LogindPower::process() {
    for (sd_bus* bus : {system_.get(), session_.get()}) {
        if (bus != nullptr) {
            // One call handles at most one message, so it repeats until nothing is left or an
            // error is returned.
            while (sd_bus_process(bus, nullptr) > 0) {
            }
        }
    }
    // Delivered after the dispatch loop, not inside a reply handler. The answer is copied and
    // cleared first, so onAnswer may start another request without this result being left over.
    if (answer_) {
        const PowerRequestResult result = *answer_;
        answer_.reset();
        if (onAnswer) {
            onAnswer(result);
        }
    }
}

// Pending means that the outcome comes later through onAnswer. Any other result is final, and
// onAnswer is not called for it.
PowerRequestResult LogindPower::request(PowerAction action) {
    // A new request replaces one still in flight: its answer would no longer be awaited.
    call_.reset();
    answer_.reset();
    return action == PowerAction::LogOff ? logOff() : ask(action);
}

PowerRequestResult LogindPower::ask(PowerAction action) {
    const LogindMethod m = logindMethod(action);
    if (!system_) {
        return PowerRequestResult::Refused;
    }
    // Kept for onCanReply(). For ShutDown, CanPowerOff is sent now and PowerOff once the answer
    // allows it.
    then_ = m.method;
    return send(system_.get(), {kLogindService, kLogindPath, kLogindManager}, m.can,
                &LogindPower::onCanReply)
               ? PowerRequestResult::Pending
               : PowerRequestResult::Refused;
}

// The desktop's own log-off asks the applications to close; logind's ends the session.
PowerRequestResult LogindPower::logOff() {
    then_ = nullptr;
    // Tried in order: GNOME, KDE, Xfce, then logind. An owned bus name shows that the desktop's
    // session service is running; once one is found, a failed send is a refusal and the later ways
    // are not tried.
    if (session_) {
        if (nameHasOwner(session_.get(), "org.gnome.SessionManager")) {
            // Mode 1 asks nothing more: the user has already answered our question.
            return send(session_.get(),
                        {"org.gnome.SessionManager", "/org/gnome/SessionManager",
                         "org.gnome.SessionManager"},
                        "Logout", &LogindPower::onReply, "u", 1)
                       ? PowerRequestResult::Pending
                       : PowerRequestResult::Refused;
        }
        if (nameHasOwner(session_.get(), "org.kde.Shutdown")) {
            return send(session_.get(), {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown"},
                        "logout", &LogindPower::onReply)
                       ? PowerRequestResult::Pending
                       : PowerRequestResult::Refused;
        }
    }
    // This way runs a program and waits for it, so the result is known on return and is never
    // Pending. A run cut off after 30 seconds has exit code -1 and counts as refused.
    if (findProgram("xfce4-session-logout")) {
        const std::optional<ProgramResult> run =
            runProgram({"xfce4-session-logout", "--logout"}, 30000);
        return run && run->exitCode == 0 ? PowerRequestResult::Requested
                                         : PowerRequestResult::Refused;
    }
    if (!system_) {
        return PowerRequestResult::Refused;
    }
    return send(system_.get(), {kLogindService, kAutoSessionPath, kLogindSession}, "Terminate",
                &LogindPower::onReply)
               ? PowerRequestResult::Pending
               : PowerRequestResult::Refused;
}

bool LogindPower::send(sd_bus* bus, const Callee& to, const char* member,
                       sd_bus_message_handler_t handler, const char* type, unsigned value) {
    // Remembered for the log: a failure reported later by finish() names the call it belongs to.
    step_ = member;
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus, &raw, to.service, to.path, to.interface, member) < 0) {
        return false;
    }
    const UniqueMessage message(raw);
    if (type != nullptr) {
        // Variadic arguments must have exactly the type sd-bus reads: an int for "b", a 32-bit
        // unsigned for "u".
        const int r = std::strcmp(type, "b") == 0
                          ? sd_bus_message_append(raw, "b", static_cast<int>(value != 0))
                          : sd_bus_message_append(raw, "u", static_cast<std::uint32_t>(value));
        if (r < 0) {
            return false;
        }
    }
    sd_bus_slot* slot = nullptr;
    // No time limit, since the reply may have to wait for the user to authenticate.
    const int r = sd_bus_call_async(bus, &slot, raw, handler, this, kNoTimeout);
    if (r < 0) {
        logFailure(step_, std::strerror(-r));
        return false;
    }
    // Holding the slot keeps the handler registered; releasing it cancels the call's callback. Any
    // earlier slot is dropped here.
    call_.reset(slot);
    // Sends the message now instead of leaving it queued until the next process().
    sd_bus_flush(bus);
    return true;
}

// Only stores the result; process() passes it on. The error may be null, and then nothing is
// logged.
void LogindPower::finish(PowerRequestResult result, const sd_bus_error* error) {
    if (error != nullptr) {
        logFailure(step_, std::string(error->name ? error->name : "") + ": " +
                              (error->message ? error->message : ""));
    }
    answer_ = result;
}

// Handles the reply to the first of the two calls. Each path either finishes the request or sends
// the second call, so a pending request isn't left without an outcome.
int LogindPower::onCanReply(sd_bus_message* reply, void* self, sd_bus_error*) {
    auto& power = *static_cast<LogindPower*>(self);
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        const sd_bus_error* error = sd_bus_message_get_error(reply);
        power.finish(verdictOfReply(error->name), error);
        return 1;
    }
    const char* answer = nullptr;
    if (sd_bus_message_read(reply, "s", &answer) < 0) {
        power.finish(PowerRequestResult::Refused);
        return 1;
    }
    // "yes", or "challenge": allowed once the user authenticates, which interactive allows.
    const std::string verdict = answer;
    // Anything else, such as "no" or "na", ends the request here and the action itself is never
    // sent.
    if (verdict != "yes" && verdict != "challenge") {
        logFailure(power.step_, "answered \"" + verdict + "\"");
        power.finish(PowerRequestResult::Refused);
        return 1;
    }
    // The slot of this call is still alive while its handler runs; the next takes its place.
    sd_bus* bus = sd_bus_message_get_bus(reply);
    // The boolean 1 is logind's interactive flag, which permits the authentication prompt that
    // "challenge" calls for.
    if (!power.send(bus, {kLogindService, kLogindPath, kLogindManager}, power.then_,
                    &LogindPower::onReply, "b", 1)) {
        power.finish(PowerRequestResult::Refused);
    }
    return 1;
}

// Handles the last call of a request. The reply's content is not read: the absence of an error is
// what makes it Requested.
int LogindPower::onReply(sd_bus_message* reply, void* self, sd_bus_error*) {
    auto& power = *static_cast<LogindPower*>(self);
    const sd_bus_error* error =
        sd_bus_message_is_method_error(reply, nullptr) ? sd_bus_message_get_error(reply) : nullptr;
    power.finish(verdictOfReply(error != nullptr ? error->name : nullptr), error);
    return 1;
}

}  // namespace mk::lnx

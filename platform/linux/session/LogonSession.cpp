/*
 * Asks logind when the session began and turns the answer into local time. The automatic session
 * path is tried first, then the session named in the environment; each step yields a Lookup, and a
 * time of 0 from the first leads to the second. The bus is opened for each question and closed on
 * return.
 */
#include "platform/linux/session/LogonSession.h"

#include <cstdlib>

#include "platform/linux/clock/Clock.h"
#include "platform/linux/common/Bus.h"

namespace mk::lnx {

namespace {

// Errors that mean "no such session here" rather than a failure worth showing.
bool meansNoSession(const BusError& e) {
    return e.is("org.freedesktop.login1.NoSuchSession") ||
           e.is("org.freedesktop.DBus.Error.UnknownObject") ||
           e.is("org.freedesktop.DBus.Error.UnknownMethod") ||
           e.is("org.freedesktop.DBus.Error.ServiceUnknown") ||
           e.is("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// A usec of 0 without an error means that no session was found; with one, the question itself
// failed.
struct Lookup {
    std::uint64_t usec = 0;
    std::optional<std::string> error;
};

Lookup sessionTimestamp(sd_bus* bus, const char* path) {
    BusError error;
    std::uint64_t usec = 0;
    // The type 't' is an unsigned 64-bit number, so usec must have exactly that width.
    if (sd_bus_get_property_trivial(bus, kLogindService, path, kLogindSession, "Timestamp",
                                    error.get(), 't', &usec) < 0) {
        if (meansNoSession(error)) {
            return {};
        }
        return {0, error.text()};
    }
    return {usec, std::nullopt};
}

// The session named by $XDG_SESSION_ID, for when logind has no "auto" session for us.
Lookup namedSessionTimestamp(sd_bus* bus) {
    const char* id = std::getenv("XDG_SESSION_ID");
    if (id == nullptr || *id == '\0') {
        return {};
    }
    BusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, kLogindService, kLogindPath, kLogindManager, "GetSession",
                           error.get(), &reply, "s", id) < 0) {
        return meansNoSession(error) ? Lookup{} : Lookup{0, error.text()};
    }
    const UniqueMessage owned(reply);
    const char* path = nullptr;
    if (sd_bus_message_read(reply, "o", &path) < 0) {
        return {};
    }
    // The path points into the reply, which owned keeps alive until this call returns.
    return sessionTimestamp(bus, path);
}

}  // namespace

SourceAnswer LogonSessionSource::logOnTime() {
    const UniqueBus bus = openBus(BusKind::System);
    if (!bus || !nameHasOwner(bus.get(), kLogindService)) {
        return {};
    }
    Lookup found = sessionTimestamp(bus.get(), kAutoSessionPath);
    if (found.usec == 0) {
        const Lookup named = namedSessionTimestamp(bus.get());
        // The first failure is the one worth reporting when neither answers.
        found = {named.usec, found.error ? found.error : named.error};
    }
    if (found.usec == 0) {
        return {0, found.error};
    }
    // Microseconds become milliseconds, rounded down: 1700000000123456 gives 1700000000123.
    return {localFromUnixMilliseconds(static_cast<std::int64_t>(found.usec / 1000)), std::nullopt};
}

}  // namespace mk::lnx

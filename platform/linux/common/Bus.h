#pragma once
// Owners for sd-bus objects, and the calls the services make on logind.

#include <systemd/sd-bus.h>

#include <memory>
#include <optional>
#include <string>

namespace mk::lnx {

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using UniqueBus = std::unique_ptr<sd_bus, BusUnref>;

struct MessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using UniqueMessage = std::unique_ptr<sd_bus_message, MessageUnref>;

struct SlotUnref {
    void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};
using UniqueSlot = std::unique_ptr<sd_bus_slot, SlotUnref>;

// A D-Bus error that frees itself.
struct BusError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    BusError() = default;
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { sd_bus_error_free(&error); }
    sd_bus_error* get() { return &error; }
    bool is(const char* name) const { return sd_bus_error_has_name(&error, name); }
    std::string text() const {
        return std::string(error.name ? error.name : "") + ": " +
               (error.message ? error.message : "");
    }
};

enum class BusKind { System, Session };

// A connection to the system or session bus (the addresses in DBUS_SYSTEM_BUS_ADDRESS and
// DBUS_SESSION_BUS_ADDRESS are honoured); empty when the bus cannot be reached.
UniqueBus openBus(BusKind kind);

// True when some connection owns the name on the bus.
bool nameHasOwner(sd_bus* bus, const char* name);

inline constexpr const char* kLogindService = "org.freedesktop.login1";
inline constexpr const char* kLogindPath = "/org/freedesktop/login1";
inline constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
inline constexpr const char* kLogindSession = "org.freedesktop.login1.Session";
// The caller's session, or else the user's display session.
inline constexpr const char* kAutoSessionPath = "/org/freedesktop/login1/session/auto";

}  // namespace mk::lnx

#include "platform/linux/common/Bus.h"

namespace mk::lnx {

UniqueBus openBus(BusKind kind) {
    sd_bus* bus = nullptr;
    const int r = kind == BusKind::System ? sd_bus_open_system(&bus) : sd_bus_open_user(&bus);
    if (r < 0) {
        return nullptr;
    }
    UniqueBus owned(bus);
    // The connection completes lazily; asking for our name waits for it, so that a dead
    // address shows here and not in the middle of a later call.
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0) {
        return nullptr;
    }
    return owned;
}

bool nameHasOwner(sd_bus* bus, const char* name) {
    BusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", error.get(), &reply, "s",
                           name) < 0) {
        return false;
    }
    const UniqueMessage owned(reply);
    int has = 0;
    return sd_bus_message_read(reply, "b", &has) >= 0 && has != 0;
}

}  // namespace mk::lnx

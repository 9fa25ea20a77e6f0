/*
 * Subscribes to logind's sleep and shut-down signals and holds a delay lock between sleeps.
 * process() drains the bus, which calls the static handlers with the listener as their user data,
 * and they run the callbacks. The lock is taken at the start, let go after onSuspend and taken
 * again on waking.
 */
#include "platform/linux/power/SleepListener.h"

#include <fcntl.h>

namespace mk::lnx {

SleepListener::SleepListener() : bus_(openBus(BusKind::System)) {
    if (!bus_) {
        return;
    }
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus_.get(), &slot, kLogindService, kLogindPath, kLogindManager,
                            "PrepareForSleep", &SleepListener::handleSignal, this) < 0) {
        // Without the sleep signal the listener counts as not connected; a failed match for the
        // shut-down signal, below, is tolerated.
        bus_.reset();
        return;
    }
    match_.reset(slot);
    slot = nullptr;
    if (sd_bus_match_signal(bus_.get(), &slot, kLogindService, kLogindPath, kLogindManager,
                            "PrepareForShutdown", &SleepListener::handleShutdown, this) >= 0) {
        shutdownMatch_.reset(slot);
    }
    takeLock();
}

SleepListener::~SleepListener() {
    // The slots refer to this object: drop them before anything else.
    match_.reset();
    shutdownMatch_.reset();
}

int SleepListener::fd() const {
    return bus_ ? sd_bus_get_fd(bus_.get()) : -1;
}

void SleepListener::process() {
    if (!bus_) {
        return;
    }
    // A positive result means there may be more to handle; zero means nothing is left and a
    // negative value is an error, and both end the loop.
    while (sd_bus_process(bus_.get(), nullptr) > 0) {
    }
}

void SleepListener::takeLock() {
    BusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus_.get(), kLogindService, kLogindPath, kLogindManager, "Inhibit",
                           error.get(), &reply, "ssss", "sleep", "Mirokane",
                           "Records when the computer goes to sleep", "delay") < 0) {
        return;
    }
    const UniqueMessage owned(reply);
    int fd = -1;
    // The message owns the descriptor it carries; keep a copy of our own.
    if (sd_bus_message_read(reply, "h", &fd) >= 0) {
        // The lock lasts as long as a descriptor for it is open. Close-on-exec keeps programs
        // started from here from holding it on, and the minimum of 3 stays clear of the standard
        // streams.
        lock_.reset(fcntl(fd, F_DUPFD_CLOEXEC, 3));
    }
}

int SleepListener::handleSignal(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& listener = *static_cast<SleepListener*>(self);
    int start = 0;
    if (sd_bus_message_read(message, "b", &start) < 0) {
        return 0;
    }
    if (start) {
        if (listener.onSuspend) {
            listener.onSuspend();
        }
        // Letting go of the lock tells logind we are ready for the sleep.
        listener.lock_.reset();
    } else {
        // Taken before onResume, so the next sleep is already covered while the callback runs.
        listener.takeLock();
        if (listener.onResume) {
            listener.onResume();
        }
    }
    return 0;
}

int SleepListener::handleShutdown(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& listener = *static_cast<SleepListener*>(self);
    int start = 0;
    // False: a shut-down that was called off.
    if (sd_bus_message_read(message, "b", &start) >= 0 && start && listener.onShutdown) {
        listener.onShutdown();
    }
    return 0;
}

}  // namespace mk::lnx

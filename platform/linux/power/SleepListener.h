#pragma once
// Hears logind announce sleep, wake-up and the system's shut-down, and holds a delay lock so that
// the program can note the moment before the system sleeps. Driven from outside: poll fd() for
// input and call process() when it is readable.

#include <functional>

#include "platform/linux/common/Bus.h"
#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

class SleepListener {
public:
    // Connects to the system bus; without one the listener stays silent (connected() false).
    SleepListener();
    ~SleepListener();
    SleepListener(const SleepListener&) = delete;
    SleepListener& operator=(const SleepListener&) = delete;

    bool connected() const { return bus_ != nullptr; }
    // True while the delay lock is held.
    bool holdsLock() const { return lock_.valid(); }

    // The bus connection's descriptor; -1 when not connected.
    int fd() const;
    // Handles everything that has arrived; calls the callbacks on this thread.
    void process();

    std::function<void()> onSuspend;   // the system is about to sleep
    std::function<void()> onResume;    // the system woke up
    std::function<void()> onShutdown;  // the system is about to shut down or restart

private:
    static int handleSignal(sd_bus_message* message, void* self, sd_bus_error* error);
    static int handleShutdown(sd_bus_message* message, void* self, sd_bus_error* error);
    void takeLock();

    UniqueBus bus_;
    UniqueSlot match_;
    UniqueSlot shutdownMatch_;
    UniqueFd lock_;
};

}  // namespace mk::lnx

#pragma once
// Shutting down, restarting, sleeping and logging off, through logind and the desktop's
// session manager. The calls do not wait: logind may first show a password prompt, which can
// take minutes, and the window runs on meanwhile. Driven from outside: watch fds() for input
// and call process() when one is readable.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/power/PowerService.h"
#include "platform/linux/common/Bus.h"

namespace mk::lnx {

// What an error reply means for a request: only a "no" from the service itself (polkit's
// access denied, an unsupported sleep, any failure of the method) refuses it; a time-out or a
// lost connection leaves it unanswered. No error name means success.
PowerRequestResult verdictOfReply(const char* errorName);

class LogindPower : public IPowerService {
public:
    // Connects to the system bus and, where there is one, the session bus.
    LogindPower();
    ~LogindPower() override;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    // Pending once asked (the answer comes through onAnswer); Refused when there is no one to
    // ask or the system says at once that the action is not allowed or not supported.
    PowerRequestResult request(PowerAction action) override;

    // The connections' descriptors; empty without a bus.
    std::vector<int> fds() const;
    // Handles everything that has arrived, then reports an answer, if one came, through
    // onAnswer: outside the bus's own dispatch, so the handler may open a modal box.
    void process();

    std::function<void(PowerRequestResult)> onAnswer;

private:
    struct Callee {
        const char* service;
        const char* path;
        const char* interface;
    };

    PowerRequestResult ask(PowerAction action);
    PowerRequestResult logOff();
    // Sends `member` with at most one argument and waits for the reply as long as it takes.
    bool send(sd_bus* bus, const Callee& to, const char* member, sd_bus_message_handler_t handler,
              const char* type = nullptr, unsigned value = 0);
    void finish(PowerRequestResult result, const sd_bus_error* error = nullptr);

    static int onCanReply(sd_bus_message* reply, void* self, sd_bus_error* error);
    static int onReply(sd_bus_message* reply, void* self, sd_bus_error* error);

    UniqueBus system_;
    UniqueBus session_;
    UniqueSlot call_;             // the call in flight
    std::string step_;            // its method, for the log
    const char* then_ = nullptr;  // logind's method, once its Can… check allows it
    std::optional<PowerRequestResult> answer_;
};

}  // namespace mk::lnx

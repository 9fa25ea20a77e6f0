#pragma once
// The test side of the fake logind: its control interface on the private system bus.

#include <poll.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/linux/common/Bus.h"

namespace mk::lnx::testing {

class FakeLogind {
public:
    FakeLogind() : bus_(openBus(BusKind::System)) { call("Reset"); }

    bool reachable() const { return bus_ != nullptr; }

    void setCan(const std::string& method, const std::string& answer) {
        call("SetCan", "ss", method.c_str(), answer.c_str());
    }
    void emitPrepareForSleep(bool start) { call("EmitPrepareForSleep", "b", start ? 1 : 0); }
    void emitPrepareForShutdown(bool start) { call("EmitPrepareForShutdown", "b", start ? 1 : 0); }
    void startGnome() { call("StartGnome"); }
    // How a power method ("PowerOff", "Session.Terminate", "Gnome.Logout") answers: with the
    // error named (success when empty), and only once releaseReplies() lets it.
    void holdReply(const std::string& method, const std::string& error = "") {
        call("SetReply", "ssd", method.c_str(), error.c_str(), -1.0);
    }
    void setReply(const std::string& method, const std::string& error) {
        call("SetReply", "ssd", method.c_str(), error.c_str(), 0.0);
    }
    void releaseReplies() { call("ReleaseReplies"); }
    void dropAutoSession() { call("DropAutoSession"); }

    // Everything the fake was asked since the last reset, in order.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        BusError error;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(bus_.get(), kName, kPath, kInterface, "Calls", error.get(), &reply,
                               "") < 0) {
            return out;
        }
        const UniqueMessage owned(reply);
        sd_bus_message_enter_container(reply, 'a', "s");
        const char* s = nullptr;
        while (sd_bus_message_read(reply, "s", &s) > 0) {
            out.emplace_back(s);
        }
        return out;
    }

    // Waits, bounded, until the fake has seen the call (the fake notes some calls only when
    // its loop gets to them).
    bool waitForCall(const std::string& call) {
        for (int i = 0; i < 200; ++i) {
            for (const std::string& c : calls()) {
                if (c == call) {
                    return true;
                }
            }
            poll(nullptr, 0, 10);
        }
        return false;
    }

private:
    static constexpr const char* kName = "org.example.FakeLogind";
    static constexpr const char* kPath = "/control";
    static constexpr const char* kInterface = "org.example.FakeLogind.Control";

    template <typename... Args>
    void call(const char* method, const char* types = "", Args... args) {
        BusError error;
        sd_bus_call_method(bus_.get(), kName, kPath, kInterface, method, error.get(), nullptr,
                           types, args...);
    }

    UniqueBus bus_;
};

}  // namespace mk::lnx::testing

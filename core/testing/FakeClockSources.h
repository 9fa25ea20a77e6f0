#pragma once
// Fakes of the run-time accounting's sources, with a clock the test moves by hand.

#include <optional>
#include <string>
#include <vector>

#include "core/clock/ClockSources.h"

namespace mk::testing {

class FakeClock : public IClock {
public:
    DateTime now() override { return current; }
    std::uint64_t uptimeMilliseconds() override { return uptimeMs; }
    std::optional<std::uint64_t> suspendedMilliseconds() override { return suspendedMs; }
    std::uint64_t zoneChanges() override { return zoneChangeCount; }

    // Moves the wall clock and the uptime counter together.
    void advanceMs(std::int64_t ms) {
        current = addMilliseconds(current, ms);
        uptimeMs += static_cast<std::uint64_t>(ms);
    }
    // The system sleeps for ms: the suspended count, where kept, runs with the others.
    void sleepMs(std::int64_t ms) {
        advanceMs(ms);
        if (suspendedMs) {
            *suspendedMs += static_cast<std::uint64_t>(ms);
        }
    }

    DateTime current = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});
    std::uint64_t uptimeMs = 3'600'000;
    // No count by default: sleeps are then measured on the wall clock.
    std::optional<std::uint64_t> suspendedMs;
    std::uint64_t zoneChangeCount = 0;
};

class FakeInstallDateSource : public IInstallDateSource {
public:
    InstallDate installDate() override {
        ++reads;
        return result;
    }
    InstallDate result{encodeDateTime({2021, 4, 10, 5, 26, 40, 0}), "registry"};
    int reads = 0;
};

class FakeResumeEventSource : public IResumeEventSource {
public:
    SourceAnswer lastResumeAfter(DateTime after) override {
        asked.push_back(after);
        return answer;
    }
    SourceAnswer answer;
    std::vector<DateTime> asked;
};

class FakeLogonSessionSource : public ILogonSessionSource {
public:
    SourceAnswer logOnTime() override {
        ++asked;
        return answer;
    }
    SourceAnswer answer;
    int asked = 0;
};

}  // namespace mk::testing

#pragma once
// Fakes of the run-time accounting's sources, with a clock the test moves by hand.

#include <string>
#include <vector>

#include "core/clock/ClockSources.h"

namespace mk::testing {

class FakeClock : public IClock {
public:
    DateTime now() override { return current; }
    std::uint64_t uptimeMilliseconds() override { return uptimeMs; }
    DateTime localFromUnixMilliseconds(std::int64_t unixMs) override {
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs +
                                static_cast<std::int64_t>(utcOffsetMinutes) * 60'000);
    }
    int currentUtcOffsetMinutes() override { return utcOffsetMinutes; }

    // Moves the wall clock and the uptime counter together.
    void advanceMs(std::int64_t ms) {
        current = addMilliseconds(current, ms);
        uptimeMs += static_cast<std::uint64_t>(ms);
    }

    DateTime current = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});
    std::uint64_t uptimeMs = 3'600'000;
    int utcOffsetMinutes = 540;
};

class FakeInstallDateSource : public IInstallDateSource {
public:
    InstallDateRead read(std::uint32_t accessMask) override {
        masks.push_back(accessMask);
        return result;
    }
    InstallDateRead result{InstallDateRead::Status::Found, 1'618'000'000};
    std::vector<std::uint32_t> masks;
};

class FakeResumeEventSource : public IResumeEventSource {
public:
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) override {
        queries.push_back(wql);
        for (const ResumeRecord& r : records) {
            ++visited;
            if (!visit(r)) {
                break;
            }
        }
        return error;
    }
    std::vector<ResumeRecord> records;
    std::optional<SourceError> error;
    std::vector<std::string> queries;
    int visited = 0;
};

class FakeLogonSessionSource : public ILogonSessionSource {
public:
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) override {
        queries.push_back(wql);
        for (const std::string& s : startTimes) {
            if (!visit(s)) {
                break;
            }
        }
        return error;
    }
    std::vector<std::string> startTimes;
    std::optional<SourceError> error;
    std::vector<std::string> queries;
};

}  // namespace mk::testing

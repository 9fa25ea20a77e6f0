#pragma once
// The account of the start times and of sleep: when the PC started, when work started, how
// long it slept, when the system was installed. It owns these values; the display only reads
// them, after the corrections of settle().

#include <cstdint>
#include <optional>
#include <string>

#include "core/clock/ClockSources.h"
#include "core/clock/KeptClock.h"
#include "core/common/DateTime.h"

namespace mk {

// The clock values, named as the whole program names them. 0 means "not known".
struct ClockValues {
    DateTime SystemStartTime = 0;      // the boot, determined
    DateTime TempSystemStartTime = 0;  // the provisional boot of the first tick
    std::int64_t TotalSleepingSeconds = 0;
    DateTime SleepStartTime = 0;
    DateTime SleepEndTime = 0;  // the work start: last resume or log-on
    DateTime WindowsInstallTime = 0;
    std::string installSource;
    DateTime LastLogOnTime = 0;
    DateTime AppStartTime = 0;        // start-up launches only
    DateTime IniSystemStartTime = 0;  // the boot the kept sleep total belongs to
};

// How the program was launched: by the user, or by the start-up entry right after log-on.
enum class StartMode { Normal, StartUp };

// The sources the determination asks.
struct StartTimeSources {
    IClock& clock;
    IInstallDateSource& installDate;
    IResumeEventSource& resumeEvents;
    ILogonSessionSource& logonSessions;
    WorkHistory workHistory = WorkHistory::Kept;
};

class ClockAccount {
public:
    const ClockValues& values() const { return v_; }

    // The values kept by the previous run; read before the first tick.
    void restore(const KeptClock& kept);
    KeptClock kept() const;

    // The first tick's estimate, exact to the millisecond.
    void startProvisional(DateTime now, std::uint64_t uptimeMs);
    // A start-up launch counts its one-minute wait from here.
    void markAppStart(DateTime now) { v_.AppStartTime = now; }

    // Fixes the boot time and the install date, finds the work start and the log-on, and
    // reconciles them with the kept values. Returns the first failure a source reported, which
    // the user is told once; the determination finishes all the same.
    std::optional<std::string> determine(StartTimeSources& sources, StartMode mode);

    // The wall clock was set, or the zone changed, while the uptime counter ran on: every time
    // noted in wall-clock terms moves with the clock, so that no span jumps; from the first
    // tick on, before the boot is determined too. True when it moved.
    bool followWallClock(DateTime now, std::uint64_t uptimeMs);
    // The local zone changed: the spans follow the wall clock as above, and the install date,
    // which no span measures, is read again in the new zone once it has been determined.
    void zoneChanged(IInstallDateSource& installDate);

    // The corrections the display relies on, made before each full display: a sleep total
    // kept from another boot that exceeds the running time is dropped, and work cannot have
    // started before the boot or before the log-on.
    void settle(DateTime now);

    // Power events. Only sleeps that begin and end while the program runs are counted. A sleep
    // is measured by the system's suspended count where it has one (see IClock), so that a
    // clock set or a zone changed meanwhile does not change it; else on the wall clock, which
    // the caller first brings in line (followWallClock).
    void suspend(DateTime now, std::optional<std::uint64_t> suspendedMs = std::nullopt);
    void resume(DateTime now, std::optional<std::uint64_t> suspendedMs = std::nullopt);
    // A sleep asked for by the program's own button starts like a suspend; when the system
    // refuses it, the previous sleep start comes back.
    DateTime beginRequestedSleep(DateTime now,
                                 std::optional<std::uint64_t> suspendedMs = std::nullopt);
    void cancelRequestedSleep(DateTime previousSleepStart);

private:
    ClockValues v_;
    // The wall-clock time when the uptime counter read 0, to the millisecond: how far the wall
    // clock has moved against the counter is measured from it.
    DateTime wallClockOrigin_ = 0;
    DateTime resumedAt_ = 0;  // the last resume this run saw
    // The suspended count at SleepStartTime, and the one a requested sleep replaced.
    std::optional<std::uint64_t> sleepStartSuspendedMs_;
    std::optional<std::uint64_t> suspendedMsBeforeRequest_;
    // What the sleeps seen by this run added: they belong to this boot whatever was kept.
    std::int64_t sleptThisRunSeconds_ = 0;
};

}  // namespace mk

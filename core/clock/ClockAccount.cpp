#include "core/clock/ClockAccount.h"

#include <algorithm>

#include "core/clock/StartTimeRules.h"
#include "core/common/WholeUnits.h"

namespace mk {

void ClockAccount::restore(const KeptClock& kept) {
    v_.IniSystemStartTime = kept.systemStartTime;
    v_.TotalSleepingSeconds = kept.totalSleepingSeconds;
    v_.SleepEndTime = kept.sleepEndTime;
}

KeptClock ClockAccount::kept() const {
    return {v_.SystemStartTime, v_.TotalSleepingSeconds, v_.SleepEndTime};
}

void ClockAccount::startProvisional(DateTime now, std::uint64_t uptimeMs) {
    v_.TempSystemStartTime = provisionalBootTime(now, uptimeMs);
    wallClockOrigin_ = v_.TempSystemStartTime;
}

std::optional<std::string> ClockAccount::determine(StartTimeSources& s, StartMode mode) {
    const DateTime now = s.clock.now();
    const std::uint64_t uptimeMs = s.clock.uptimeMilliseconds();
    v_.SystemStartTime = bootTimeFromUptime(now, uptimeMs);
    wallClockOrigin_ = provisionalBootTime(now, uptimeMs);

    const InstallDate install = s.installDate.installDate();
    v_.WindowsInstallTime = install.time;
    v_.installSource = install.source;

    std::optional<std::string> failure;
    v_.LastLogOnTime = 0;
    if (mode == StartMode::StartUp) {
        // A start-up launch comes right after the log-on: the program's start stands for both,
        // unless the PC slept and resumed during the wait; then work started at that resume.
        const bool resumedSinceStart = resumedAt_ > 0 && resumedAt_ >= v_.AppStartTime;
        v_.SleepEndTime = resumedSinceStart ? resumedAt_ : v_.AppStartTime;
        v_.LastLogOnTime = v_.AppStartTime;
    } else if (s.workHistory == WorkHistory::Kept) {
        // Resumes before the boot belong to another session of the PC.
        if (v_.SleepEndTime < v_.SystemStartTime) {
            v_.SleepEndTime = v_.SystemStartTime;
        }
        // A record is in the local time of its own instant: after the clocks went back (the
        // end of summer time) it can read later than now, and work cannot start in the future.
        const SourceAnswer resumed = s.resumeEvents.lastResumeAfter(v_.SleepEndTime);
        failure = resumed.error;
        if (resumed.time > 0) {
            v_.SleepEndTime = std::min(resumed.time, now);
        }
        const SourceAnswer loggedOn = s.logonSessions.logOnTime();
        if (loggedOn.time > 0) {
            v_.LastLogOnTime = std::min(loggedOn.time, now);
        }
        if (!failure) {
            failure = loggedOn.error;
        }
    }

    if (v_.SystemStartTime > 0) {
        v_.TempSystemStartTime = 0;
        // The kept total of another boot is dropped; a sleep this run saw (during a start-up
        // launch's wait) happened in this boot and stays.
        if (v_.IniSystemStartTime > 0 && !isSameBoot(v_.SystemStartTime, v_.IniSystemStartTime)) {
            v_.TotalSleepingSeconds = sleptThisRunSeconds_;
        }
        if (v_.SleepEndTime < v_.SystemStartTime) {
            v_.SleepEndTime = v_.SystemStartTime;
        }
        if (v_.SleepEndTime < v_.LastLogOnTime) {
            v_.SleepEndTime = v_.LastLogOnTime;
        }
    }
    return failure;
}

bool ClockAccount::followWallClock(DateTime now, std::uint64_t uptimeMs) {
    if (wallClockOrigin_ <= 0) {
        return false;
    }
    // Reading the two clocks one after the other, and their own steps, make up to a second.
    constexpr std::int64_t kToleranceMs = 2'000;
    const std::int64_t shift =
        toMilliseconds(provisionalBootTime(now, uptimeMs)) - toMilliseconds(wallClockOrigin_);
    if (shift > -kToleranceMs && shift < kToleranceMs) {
        return false;
    }
    for (DateTime* t :
         {&wallClockOrigin_, &v_.SystemStartTime, &v_.TempSystemStartTime, &v_.SleepStartTime,
          &v_.SleepEndTime, &v_.LastLogOnTime, &v_.AppStartTime, &resumedAt_}) {
        if (*t > 0) {
            *t = addMilliseconds(*t, shift);
        }
    }
    return true;
}

void ClockAccount::zoneChanged(IInstallDateSource& installDate) {
    if (v_.WindowsInstallTime > 0) {
        v_.WindowsInstallTime = installDate.installDate().time;
    }
}

void ClockAccount::settle(DateTime now) {
    const std::int64_t run = secondsBetween(v_.SystemStartTime, now);
    if (run - v_.TotalSleepingSeconds < 0) {
        v_.TotalSleepingSeconds = 0;
    }
    if (v_.SleepEndTime < v_.SystemStartTime) {
        v_.SleepEndTime = v_.SystemStartTime;
    }
    if (v_.SleepEndTime < v_.LastLogOnTime) {
        v_.SleepEndTime = v_.LastLogOnTime;
    }
}

void ClockAccount::suspend(DateTime now, std::optional<std::uint64_t> suspendedMs) {
    v_.SleepStartTime = now;
    sleepStartSuspendedMs_ = suspendedMs;
}

void ClockAccount::resume(DateTime now, std::optional<std::uint64_t> suspendedMs) {
    v_.SleepEndTime = now;
    resumedAt_ = now;
    if (v_.SleepStartTime > 0) {
        std::int64_t slept = 0;
        if (suspendedMs && sleepStartSuspendedMs_) {
            if (*suspendedMs > *sleepStartSuspendedMs_) {
                slept = static_cast<std::int64_t>((*suspendedMs - *sleepStartSuspendedMs_) / 1000);
            }
        } else if (v_.SleepEndTime > v_.SleepStartTime) {
            // A clock set back during the sleep gives no span to add.
            slept = secondsBetween(v_.SleepEndTime, v_.SleepStartTime);
        }
        v_.TotalSleepingSeconds += slept;
        sleptThisRunSeconds_ += slept;
    }
    // Only a total carried over from the settings file can be negative.
    if (v_.TotalSleepingSeconds < 0) {
        v_.TotalSleepingSeconds = 0;
    }
    // This sleep is counted; a second resume, or one after a suspend the program did not see,
    // must not count it again.
    v_.SleepStartTime = 0;
    sleepStartSuspendedMs_.reset();
}

DateTime ClockAccount::beginRequestedSleep(DateTime now, std::optional<std::uint64_t> suspendedMs) {
    const DateTime before = v_.SleepStartTime;
    suspendedMsBeforeRequest_ = sleepStartSuspendedMs_;
    suspend(now, suspendedMs);
    return before;
}

void ClockAccount::cancelRequestedSleep(DateTime previousSleepStart) {
    v_.SleepStartTime = previousSleepStart;
    sleepStartSuspendedMs_ = suspendedMsBeforeRequest_;
}

}  // namespace mk

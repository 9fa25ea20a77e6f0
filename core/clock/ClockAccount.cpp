#include "core/clock/ClockAccount.h"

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
}

std::optional<std::string> ClockAccount::determine(StartTimeSources& s, StartMode mode) {
    const DateTime now = s.clock.now();
    v_.SystemStartTime = bootTimeFromUptime(now, s.clock.uptimeMilliseconds());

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
        const SourceAnswer resumed = s.resumeEvents.lastResumeAfter(v_.SleepEndTime);
        failure = resumed.error;
        if (resumed.time > 0) {
            v_.SleepEndTime = resumed.time;
        }
        const SourceAnswer loggedOn = s.logonSessions.logOnTime();
        if (loggedOn.time > 0) {
            v_.LastLogOnTime = loggedOn.time;
        }
        if (!failure) {
            failure = loggedOn.error;
        }
    }

    if (v_.SystemStartTime > 0) {
        v_.TempSystemStartTime = 0;
        if (v_.IniSystemStartTime > 0 && !isSameBoot(v_.SystemStartTime, v_.IniSystemStartTime)) {
            v_.TotalSleepingSeconds = 0;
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
    if (v_.SystemStartTime <= 0) {
        return false;
    }
    // The boot estimate drops the counter's milliseconds, so it wanders by up to a second.
    constexpr std::int64_t kToleranceMs = 2'000;
    const std::int64_t shift =
        toMilliseconds(bootTimeFromUptime(now, uptimeMs)) - toMilliseconds(v_.SystemStartTime);
    if (shift > -kToleranceMs && shift < kToleranceMs) {
        return false;
    }
    for (DateTime* t : {&v_.SystemStartTime, &v_.SleepStartTime, &v_.SleepEndTime,
                        &v_.LastLogOnTime, &v_.AppStartTime, &resumedAt_}) {
        if (*t > 0) {
            *t = addMilliseconds(*t, shift);
        }
    }
    return true;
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

void ClockAccount::suspend(DateTime now) {
    v_.SleepStartTime = now;
}

void ClockAccount::resume(DateTime now) {
    v_.SleepEndTime = now;
    resumedAt_ = now;
    // A clock set back during the sleep gives no span to add.
    if (v_.SleepStartTime > 0 && v_.SleepEndTime > v_.SleepStartTime) {
        v_.TotalSleepingSeconds += secondsBetween(v_.SleepEndTime, v_.SleepStartTime);
    }
    // Only a total carried over from the settings file can be negative.
    if (v_.TotalSleepingSeconds < 0) {
        v_.TotalSleepingSeconds = 0;
    }
    // This sleep is counted; a second resume, or one after a suspend the program did not see,
    // must not count it again.
    v_.SleepStartTime = 0;
}

DateTime ClockAccount::beginRequestedSleep(DateTime now) {
    const DateTime before = v_.SleepStartTime;
    v_.SleepStartTime = now;
    return before;
}

}  // namespace mk

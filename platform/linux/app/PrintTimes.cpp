#include "platform/linux/app/PrintTimes.h"

#include "core/settings/SettingsFile.h"
#include "platform/linux/clock/Clock.h"

namespace mk::lnx {

namespace {

std::string isoOrEmpty(DateTime t) {
    return t > 0 ? isoWithOffset(t) : std::string();
}

}  // namespace

void writeTimes(std::ostream& out, const ClockValues& v, DateTime lastResume) {
    out << "boot=" << isoOrEmpty(v.SystemStartTime) << '\n'
        << "work_start=" << isoOrEmpty(v.SleepEndTime) << '\n'
        << "logon=" << isoOrEmpty(v.LastLogOnTime) << '\n'
        << "last_resume=" << isoOrEmpty(lastResume) << '\n'
        << "install=" << isoOrEmpty(v.WindowsInstallTime) << '\n'
        << "install_source=" << (v.WindowsInstallTime > 0 ? v.installSource : std::string()) << '\n'
        << "sleep_total_s=" << v.TotalSleepingSeconds << '\n';
}

void printTimes(std::ostream& out, PrintTimesSources& s) {
    ClockAccount account;
    SettingsFile settings(s.settings, s.locale);
    const DateTime now = s.start.clock.now();
    if (const auto stored = settings.load(now)) {
        account.restore(stored->clock);
    }
    account.determine(s.start, StartMode::Normal);
    account.settle(now);
    const DateTime lastResume =
        s.start.resumeEvents.lastResumeAfter(account.values().SystemStartTime).time;
    writeTimes(out, account.values(), lastResume);
}

}  // namespace mk::lnx

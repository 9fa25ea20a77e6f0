/*
 * Fills an account from the stored settings, runs the start determination on the given sources,
 * and writes the outcome as key=value lines. The settings are read through a wrapper that passes
 * no write on. One reading of the clock serves both the loading and the settling.
 */
#include "platform/linux/app/PrintTimes.h"

#include "core/app/StoredSettings.h"
#include "platform/linux/clock/Clock.h"

namespace mk::lnx {

namespace {

// Zero or less stands for an unknown time; its key is still printed, with nothing after the equals
// sign.
std::string isoOrEmpty(DateTime t) {
    return t > 0 ? isoWithOffset(t) : std::string();
}

// Config.ini as the running copy left it: reading an old file would otherwise convert it, and a
// write from here would race the running copy's own writes through the same temporary.
class ReadOnlyIniStore : public IIniStore {
public:
    explicit ReadOnlyIniStore(IIniStore& store) : store_(store) {}
    bool fileExists() override { return store_.fileExists(); }
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        return store_.readString(section, key);
    }
    // Answers false without reaching the wrapped store.
    bool writeString(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool deleteKey(const std::string&, const std::string&) override { return false; }
    bool sectionHasKey(const std::string& section, const std::string& key) override {
        return store_.sectionHasKey(section, key);
    }
    std::string path() override { return store_.path(); }

private:
    IIniStore& store_;
};

}  // namespace

// The install source depends on the install time: while that is unknown, both values are left
// empty.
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
    ReadOnlyIniStore readOnly(s.settings);
    const DateTime now = s.start.clock.now();
    // Without stored settings the account goes into the determination as constructed.
    if (const auto stored = loadStoredSettings(readOnly, s.locale, now)) {
        account.restore(stored->clock);
    }
    account.determine(s.start, StartMode::Normal);
    account.settle(now);
    // Asked after the determination, because the search begins at the boot time found there.
    const DateTime lastResume =
        s.start.resumeEvents.lastResumeAfter(account.values().SystemStartTime).time;
    writeTimes(out, account.values(), lastResume);
}

}  // namespace mk::lnx

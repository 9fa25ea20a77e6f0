#pragma once
// The texts of the elapsed-time display: pure functions of the clock values they are built from.

#include <cstdint>
#include <string>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk {

// Whole days, hours (0-23), minutes (0-59) and seconds (0-59) between two date-times.
struct ElapsedParts {
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    friend bool operator==(const ElapsedParts&, const ElapsedParts&) = default;
};

ElapsedParts SplitElapsed(DateTime from, DateTime now);

// "1日2時間3分4秒経過"
std::string runningTimeText(const ElapsedParts& elapsed);
// Hours are not carried into days; without the system's records the work start is only an
// upper bound ("最大").
std::string workStartText(std::int64_t secondsSinceWorkStart, WorkHistory history);
// The working time always carries "最大": sleeps before the program started are not counted.
std::string workingTimeText(std::int64_t workSeconds);

// The installation lines of one system: the captions before the first tick, the first lines of
// a known install age and date, and the lines shown while the date is unknown.
struct InstallTexts {
    const char* initialAge;
    const char* initialDate;
    const char* age;
    const char* date;
    const char* unknownAge;
    const char* unknownDate;
};
const InstallTexts& installTexts(InstalledSystem system);

std::string installAgeText(const InstallTexts& texts, const ElapsedParts& sinceInstall);
std::string installDateText(const InstallTexts& texts, DateTime installTime,
                            const LocaleFormats& locale);
std::string systemStartTimeText(DateTime bootTime, const LocaleFormats& locale);
// The four-line tray hint of the full display.
std::string trayHintText(const std::string& runningText, const std::string& workText);
// The same texts appended to a buffer the caller keeps: a display that refreshes every second
// reuses its buffers and allocates nothing once they have grown.
void appendRunningTimeText(std::string& out, const ElapsedParts& elapsed);
void appendWorkStartText(std::string& out, std::int64_t secondsSinceWorkStart, WorkHistory history);
void appendWorkingTimeText(std::string& out, std::int64_t workSeconds);
void appendInstallAgeText(std::string& out, const InstallTexts& texts,
                          const ElapsedParts& sinceInstall);
void appendTrayHintText(std::string& out, const std::string& runningText,
                        const std::string& workText);
// The tray hint during the start-up wait.
std::string startUpWaitHint(std::int64_t minutesLeft);

}  // namespace mk

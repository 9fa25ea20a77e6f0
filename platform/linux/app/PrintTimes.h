#pragma once
// `mirokane --print-times`: what the program determines, one key=value line each, for scripts
// and for a user's first check. Needs no display.

#include <ostream>

#include "core/clock/ClockAccount.h"
#include "core/common/LocaleFormats.h"
#include "core/settings/IniStore.h"

namespace mk::lnx {

struct PrintTimesSources {
    StartTimeSources start;
    IIniStore& settings;   // Config.ini, for the values kept by the last run; never written
    LocaleFormats locale;  // the one Config.ini's date-times are written in
};

// The lines for a determined account: boot, work_start, logon, last_resume, install,
// install_source, sleep_total_s. Times are local ISO 8601 with the offset; an unknown one is
// left empty.
void writeTimes(std::ostream& out, const ClockValues& values, DateTime lastResume);

// Runs the determination as the program's first tick does, and writes the lines.
void printTimes(std::ostream& out, PrintTimesSources& sources);

}  // namespace mk::lnx

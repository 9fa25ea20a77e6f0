#pragma once
// The clock's values kept in the settings file between runs, and what they mean when read back.

#include <cstdint>
#include <span>

#include "core/common/DateTime.h"
#include "core/common/OptionRow.h"

namespace mk {

// What is kept in the settings file between runs.
struct KeptClock {
    DateTime systemStartTime = 0;
    std::int64_t totalSleepingSeconds = 0;
    DateTime sleepEndTime = 0;
};

// The kept clock as the settings file holds it, in the order it is written: the first refused
// write ends the saving, so the file never mixes two runs' values.
inline constexpr OptionRow<KeptClock> kKeptClockRows[] = {
    {.section = "SystemStartTime", .key = "Value", .member = &KeptClock::systemStartTime},
    {.section = "TotalSleepingSeconds", .key = "Value", .member = &KeptClock::totalSleepingSeconds},
    {.section = "SleepEndTime", .key = "Value", .member = &KeptClock::sleepEndTime},
};
inline std::span<const OptionRow<KeptClock>> optionRows(const KeptClock&) {
    return kKeptClockRows;
}

// What a kept clock read back means: a sleep total without the boot it belongs to means
// nothing, and a work start more than a calendar year away is forgotten.
KeptClock keptAsRead(KeptClock read, DateTime now);
// A kept work-start time lies no more than one calendar year away from now.
bool withinAdjacentYears(DateTime value, DateTime now);

}  // namespace mk

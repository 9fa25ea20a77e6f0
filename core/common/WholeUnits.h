#pragma once
// Whole units between two date-times: each instant is rounded to the nearest millisecond, the
// absolute difference is divided by the unit's length and truncated. The result never depends
// on which of the two is later.

#include <cstdint>

#include "core/common/DateTime.h"

namespace mk {

std::int64_t millisecondsBetween(DateTime a, DateTime b);
std::int32_t daysBetween(DateTime a, DateTime b);
std::int64_t hoursBetween(DateTime a, DateTime b);
std::int64_t minutesBetween(DateTime a, DateTime b);
std::int64_t secondsBetween(DateTime a, DateTime b);

}  // namespace mk

#pragma once
// CIM datetime texts ("yyyymmddHHMMSS.mmmmmm+UUU") as WMI reads and writes them, and the query
// texts of the work-start search.

#include <optional>
#include <string>
#include <string_view>

#include "core/common/DateTime.h"
#include "platform/win32/clock/WorkStartSources.h"

namespace mk::win {

// The local date-time of a CIM datetime text. The text carries its own UTC offset in minutes;
// the instant is converted to the machine's local time. Empty for a text that is not a full
// CIM datetime.
std::optional<DateTime> WmiDateToDateTime(std::string_view cim, ILocalZone& zone);

// What the user is told when a WMI time cannot be converted.
std::string wmiDateErrorText(std::string_view cim);

// The search start as a query operand: local wall-clock digits (milliseconds dropped) with the
// machine's offset, so that WMI compares the right instant: "20210422090503.0+540".
std::string wmiQueryOperand(DateTime searchStart, int utcOffsetMinutes);

std::string resumeEventQuery(const std::string& operand);

}  // namespace mk::win

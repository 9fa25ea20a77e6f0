#pragma once
// When a daily or hourly notice is due, and what it says. Pure functions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mk {

enum class NoticeKind { Daily, Hourly };

// The place k (counted from 1) in the flag array that remembers the notices given, of a notice
// due at `count` whole units with one notice every `interval` units. The place is the count
// itself, whatever the interval, so that changing the interval neither repeats a notice nor
// skips one. A count whose place lies within the array is never notified: it was given or
// passed for good.
std::optional<std::size_t> dueNoticeSlot(std::int64_t count, std::int64_t interval,
                                         std::size_t flagsLength);

// The first count from `count` on (inclusive) at which dueNoticeSlot gives a notice: the
// instant a sleeping program must wake for.
std::int64_t nextNoticeCount(std::int64_t count, std::int64_t interval, std::size_t flagsLength);

// The interval in hours, one of the menu's five; anything else keeps one hour.
int validInterval(std::int64_t hours);

std::string dailyNoticeText(int days);
std::string hourlyNoticeText(int hours);
// The kana text the speech engine reads, with its number tag.
std::string speechText(NoticeKind kind, int count);

}  // namespace mk

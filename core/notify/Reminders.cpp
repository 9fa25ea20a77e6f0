/*
 * Turns a start time and the current time into whole days or hours and asks the notice rules
 * whether that count is due. The take methods mark the count before returning its notice, and the
 * next methods read the same flag arrays without changing them. Both sides must use the same
 * interval and start time, or the predicted instant would not match the take.
 */
#include "core/notify/Reminders.h"

#include "core/common/WholeUnits.h"

namespace mk {

std::optional<DueNotice> Reminders::takeDaily(const ReminderOptions& options, DateTime boot,
                                              DateTime now) {
    if (!options.daily) {
        return std::nullopt;
    }
    const std::int32_t days = daysBetween(boot, now);
    const auto slot = dueNoticeSlot(days, 1, IsShowRunedMsg.size());
    if (!slot) {
        return std::nullopt;
    }
    // Places count from 1 and flags from 0: day 3 sets index 2, which leaves the array three long
    // and so closes days 1 to 3.
    IsShowRunedMsg.set(*slot - 1);
    return DueNotice{NoticeKind::Daily, days, dailyNoticeText(days)};
}

std::optional<DueNotice> Reminders::takeHourly(const ReminderOptions& options, DateTime workStart,
                                               DateTime now) {
    if (!options.hourly) {
        return std::nullopt;
    }
    const auto hours = static_cast<std::int32_t>(hoursBetween(workStart, now));
    const auto slot = dueNoticeSlot(hours, validInterval(options.interval), IsShowHourMsg.size());
    if (!slot) {
        return std::nullopt;
    }
    IsShowHourMsg.set(*slot - 1);
    return DueNotice{NoticeKind::Hourly, hours, hourlyNoticeText(hours)};
}

std::optional<DateTime> Reminders::nextDailyAt(const ReminderOptions& options, DateTime boot,
                                               DateTime now) const {
    if (!options.daily) {
        return std::nullopt;
    }
    // At 50 hours with day 2 given, the count is 2 and the array two long, so the answer is day 3,
    // 72 hours after boot.
    const std::int64_t days = nextNoticeCount(daysBetween(boot, now), 1, IsShowRunedMsg.size());
    return addMilliseconds(boot, days * kMsPerDay);
}

std::optional<DateTime> Reminders::nextHourlyAt(const ReminderOptions& options, DateTime workStart,
                                                DateTime now) const {
    if (!options.hourly) {
        return std::nullopt;
    }
    constexpr std::int64_t kMsPerHour = 3'600'000;
    // Measured from the work start, not from now, so the result falls on a full working hour.
    const std::int64_t hours = nextNoticeCount(
        hoursBetween(workStart, now), validInterval(options.interval), IsShowHourMsg.size());
    return addMilliseconds(workStart, hours * kMsPerHour);
}

}  // namespace mk

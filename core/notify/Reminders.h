#pragma once
// The reminders: which are on, every how many hours, how they are delivered, and which have
// been given. The options are a plain value that the menu's marks are drawn from.

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/DateTime.h"
#include "core/common/FlagArray.h"
#include "core/common/OptionRow.h"
#include "core/notify/NoticeRules.h"

namespace mk {

struct DeliveryStyles {
    bool msgBox = true;
    bool balloonHint = false;
    bool voice = false;
};

struct ReminderOptions {
    bool hourly = false;  // every `interval` working hours
    int interval = 1;     // hours, 1 to 5
    bool daily = false;   // once per day of running time
    DeliveryStyles styles;
};

// The options as the settings file keeps them, in the order it reads them.
inline constexpr OptionRow<ReminderOptions> kReminderOptionRows[] = {
    {.section = "ShowHourMsg", .key = "Value", .member = &ReminderOptions::hourly},
    // Only the five intervals of the menu exist; anything else keeps the default.
    {.section = "ShowHourMsg",
     .key = "Interval",
     .member = &ReminderOptions::interval,
     .low = 1,
     .high = 5},
    {.section = "ShowRunedMsg", .key = "Value", .member = &ReminderOptions::daily},
};
inline constexpr OptionRow<DeliveryStyles> kDeliveryStyleRows[] = {
    {.section = "MsgShowStyle", .key = "MsgBox", .member = &DeliveryStyles::msgBox},
    {.section = "MsgShowStyle", .key = "BalloonHint", .member = &DeliveryStyles::balloonHint},
    {.section = "MsgShowStyle", .key = "Voice", .member = &DeliveryStyles::voice},
};
inline std::span<const OptionRow<ReminderOptions>> optionRows(const ReminderOptions&) {
    return kReminderOptionRows;
}
inline std::span<const OptionRow<DeliveryStyles>> optionRows(const DeliveryStyles&) {
    return kDeliveryStyleRows;
}
// Former versions kept one choice under this key of the styles' section: the box (0) or the
// balloon (any other number).
inline constexpr const char* kFormerStyleKey = "Value";

struct DueNotice {
    NoticeKind kind = NoticeKind::Daily;
    int count = 0;  // days or hours
    std::string text;
};

// Remembers the notices given, so that none is given twice for the same count.
class Reminders {
public:
    // Each flag is set before its notice is handed out: a tick nested in the notice's modal box
    // then finds it given.
    std::optional<DueNotice> takeDaily(const ReminderOptions& options, DateTime boot, DateTime now);
    std::optional<DueNotice> takeHourly(const ReminderOptions& options, DateTime workStart,
                                        DateTime now);

    // The instants at which takeDaily and takeHourly will next give a notice, for a program
    // that sleeps until then: `now` or earlier when one is due already; empty while the
    // reminder is off.
    std::optional<DateTime> nextDailyAt(const ReminderOptions& options, DateTime boot,
                                        DateTime now) const;
    std::optional<DateTime> nextHourlyAt(const ReminderOptions& options, DateTime workStart,
                                         DateTime now) const;

    // After a resume the hourly reminders count again from the new work start.
    void rearmHourly() { IsShowHourMsg.clear(); }
    void reset() {
        IsShowHourMsg.clear();
        IsShowRunedMsg.clear();
    }

    const FlagArray& dailyGiven() const { return IsShowRunedMsg; }
    const FlagArray& hourlyGiven() const { return IsShowHourMsg; }

private:
    FlagArray IsShowRunedMsg;
    FlagArray IsShowHourMsg;
};

}  // namespace mk

// The notification check: the tail of every full timer tick.

#include "core/app/MainForm.h"
#include "core/common/WholeUnits.h"
#include "core/notify/NoticeRules.h"

namespace mk {

void MainForm::CheckNotifications(DateTime now) {
    // Each flag is set before its notice is shown: a tick nested in the notice's modal box then
    // finds it given.
    if (MenuShowRunedMsg->checked()) {
        const std::int32_t days = daysBetween(SystemStartTime, now);
        if (const auto slot = dueNoticeSlot(days, 1, IsShowRunedMsg.size())) {
            IsShowRunedMsg.set(*slot - 1);
            ShowNotice(dailyNoticeText(days), NoticeKind::Daily, days);
        }
    }
    if (MenuShowHourMsg->checked()) {
        const auto hours = static_cast<std::int32_t>(hoursBetween(SleepEndTime, now));
        int interval = 0;
        for (int n = 1; n <= 5 && interval == 0; ++n) {
            if (MenuMsgHour[static_cast<std::size_t>(n)]->checked()) {
                interval = n;
            }
        }
        if (const auto slot = dueNoticeSlot(hours, interval, IsShowHourMsg.size())) {
            IsShowHourMsg.set(*slot - 1);
            ShowNotice(hourlyNoticeText(hours), NoticeKind::Hourly, hours);
        }
    }
}

}  // namespace mk

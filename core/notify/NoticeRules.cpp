/*
 * Decides by arithmetic on whole counts when a notice is due, and builds its written and spoken
 * texts. The caller supplies the length of the flag array, which acts as a high-water mark.
 */
#include "core/notify/NoticeRules.h"

#include <algorithm>

namespace mk {

std::optional<std::size_t> dueNoticeSlot(std::int64_t count, std::int64_t interval,
                                         std::size_t flagsLength) {
    // The interval is tested first, so the remainder never divides by zero. Zero and negative
    // counts fail the second test, so the cast below gets a positive number.
    if (interval < 1 || count < interval || count % interval != 0) {
        return std::nullopt;
    }
    const auto slot = static_cast<std::size_t>(count);
    if (flagsLength >= slot) {
        return std::nullopt;
    }
    return slot;
}

std::int64_t nextNoticeCount(std::int64_t count, std::int64_t interval, std::size_t flagsLength) {
    interval = std::max<std::int64_t>(interval, 1);
    // The lowest count not yet passed, rounded up below to a multiple of the interval: count 5,
    // interval 2 and no flags give (5 + 1) / 2 * 2 = 6.
    const std::int64_t first =
        std::max({count, interval, static_cast<std::int64_t>(flagsLength) + 1});
    return (first + interval - 1) / interval * interval;
}

int validInterval(std::int64_t hours) {
    return hours >= 1 && hours <= 5 ? static_cast<int>(hours) : 1;
}

std::string dailyNoticeText(int days) {
    return "PC起動から" + std::to_string(days) + "日経ちました。";
}

std::string hourlyNoticeText(int hours) {
    return "PC作業開始から" + std::to_string(hours) + "時間経ちました。";
}

std::string speechText(NoticeKind kind, int count) {
    if (kind == NoticeKind::Hourly) {
        return "ぴーしーさ'ぎょうかいしから、<NUMK VAL=" + std::to_string(count) +
               " COUNTER=じかん>たちました。";
    }
    if (count == 1) {
        return "ぴーしーきどうから、いちにちたちました。";
    }
    return "ぴーしーきどうから、<NUMK VAL=" + std::to_string(count) + " COUNTER=にち>たちました。";
}

}  // namespace mk

#include "core/clock/ElapsedText.h"

#include "core/common/DateText.h"
#include "core/common/WholeUnits.h"

namespace mk {

namespace {

// Six ideographic spaces indent the second line of the installation texts.
constexpr const char* kInstallIndent = "　　　　　　";

std::string dhms(std::int64_t d, std::int64_t h, std::int64_t m, std::int64_t s) {
    return std::to_string(d) + "日" + std::to_string(h) + "時間" + std::to_string(m) + "分" +
           std::to_string(s) + "秒";
}

}  // namespace

ElapsedParts SplitElapsed(DateTime from, DateTime now) {
    const std::int64_t days = daysBetween(from, now);
    const std::int64_t hours = hoursBetween(from, now) - 24 * days;
    const std::int64_t minutes = minutesBetween(from, now) - 60 * (24 * days + hours);
    const std::int64_t seconds =
        secondsBetween(from, now) - 60 * (60 * (24 * days + hours) + minutes);
    return {static_cast<std::int32_t>(days), static_cast<std::int32_t>(hours),
            static_cast<std::int32_t>(minutes), static_cast<std::int32_t>(seconds)};
}

std::string runningTimeText(const ElapsedParts& e) {
    return dhms(e.days, e.hours, e.minutes, e.seconds) + "経過";
}

std::string workStartText(std::int64_t ws, WorkHistory history) {
    const auto hours = static_cast<std::int32_t>(ws / 3600);
    return std::string(history == WorkHistory::Kept ? "" : "最大") + std::to_string(hours) +
           "時間" + std::to_string((ws % 3600) / 60) + "分" + std::to_string(ws % 60) + "秒経過";
}

std::string workingTimeText(std::int64_t work) {
    const auto days = static_cast<std::int32_t>(work / 86400);
    const std::int64_t r = work % 86400;
    return "実稼働時間: 最大" + dhms(days, r / 3600, (r % 3600) / 60, r % 60);
}

std::string installAgeText(const ElapsedParts& e) {
    return std::string("Windowsインストール(アップデート)から\r\n") + kInstallIndent +
           runningTimeText(e);
}

std::string installDateText(DateTime installTime, const LocaleFormats& locale) {
    return std::string("Windowsインストール(アップデート)日時:\r\n") + kInstallIndent +
           formatDateTime(installTime, kDisplayPattern, locale);
}

std::string systemStartTimeText(DateTime bootTime, const LocaleFormats& locale) {
    return "PC起動時刻: " + formatDateTime(bootTime, kDisplayPattern, locale);
}

std::string trayHintText(const std::string& runningText, const std::string& workText) {
    return "Mirokane?\r\n " + runningText + "\r\nPC作業開始から\r\n " + workText;
}

std::string startUpWaitHint(std::int64_t minutesLeft) {
    return "起動中..." + std::to_string(minutesLeft) + "分後から操作できます。";
}

}  // namespace mk

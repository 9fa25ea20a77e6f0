/*
 * Turns elapsed times and dates into the Japanese texts of the window and the tray hint.
 * SplitElapsed breaks a span into days, hours, minutes and seconds, and the append functions write
 * such parts to the end of a string the caller owns. Several functions that return a string are
 * thin wrappers that run an append function on an empty one, so both forms give the same text. The
 * installation lines come from a constant table with one entry per system.
 */
#include "core/clock/ElapsedText.h"

#include <array>
#include <charconv>
#include <iterator>

#include "core/common/DateText.h"
#include "core/common/WholeUnits.h"

namespace mk {

namespace {

// Six ideographic spaces indent the second line of the installation texts.
constexpr const char* kInstallIndent = "　　　　　　";

// A 64-bit number needs at most 20 characters with its sign, so the buffer cannot run out and the
// error code is not looked at. to_chars writes no closing zero; the end comes from result.ptr.
void appendNumber(std::string& out, std::int64_t n) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), n);
    out.append(digits, result.ptr);
}

// Parts are neither padded nor left out when they are 0, as in "0日1時間0分0秒".
void appendDhms(std::string& out, std::int64_t d, std::int64_t h, std::int64_t m, std::int64_t s) {
    appendNumber(out, d);
    out += "日";
    appendNumber(out, h);
    out += "時間";
    appendNumber(out, m);
    out += "分";
    appendNumber(out, s);
    out += "秒";
}

// On Linux an upgrade keeps the installation's date, so its lines name no update.
constexpr std::array<InstallTexts, 2> kInstallTexts{{
    {.initialAge = "最初のWindowsインストールから",
     .initialDate = "最初のWindowsインストール時刻:",
     .age = "Windowsインストール(アップデート)から",
     .date = "Windowsインストール(アップデート)日時:",
     .unknownAge = "Windowsインストール(アップデート)から?",
     .unknownDate = "Windowsインストール(アップデート)日時: ?"},
    {.initialAge = "最初のLinuxインストールから",
     .initialDate = "最初のLinuxインストール時刻:",
     .age = "Linuxインストールから",
     .date = "Linuxインストール日時:",
     .unknownAge = "Linuxインストールから?",
     .unknownDate = "Linuxインストール日時: ?"},
}};

// Callers spell out Args, because deduction would clash where append takes a const reference and
// the argument gives the plain type. With references spelled out, the arguments are not copied
// either.
template <typename... Args>
std::string built(void (*append)(std::string&, Args...), Args... args) {
    std::string out;
    append(out, args...);
    return out;
}

}  // namespace

// Takes the whole count of each unit and subtracts what the larger units already cover. For 12
// days 3:38:23 the 291 hours less 288 leave 3, the 17,498 minutes less 17,460 leave 38, and the
// 1,049,903 seconds less 1,049,880 leave 23.
ElapsedParts SplitElapsed(DateTime from, DateTime now) {
    const std::int64_t days = daysBetween(from, now);
    const std::int64_t hours = hoursBetween(from, now) - 24 * days;
    const std::int64_t minutes = minutesBetween(from, now) - 60 * (24 * days + hours);
    const std::int64_t seconds =
        secondsBetween(from, now) - 60 * (60 * (24 * days + hours) + minutes);
    return {static_cast<std::int32_t>(days), static_cast<std::int32_t>(hours),
            static_cast<std::int32_t>(minutes), static_cast<std::int32_t>(seconds)};
}

void appendRunningTimeText(std::string& out, const ElapsedParts& e) {
    appendDhms(out, e.days, e.hours, e.minutes, e.seconds);
    out += "経過";
}

// Takes seconds. Without the system's records the value is marked as an upper bound with "最大".
void appendWorkStartText(std::string& out, std::int64_t ws, WorkHistory history) {
    if (history != WorkHistory::Kept) {
        out += "最大";
    }
    // Hours are not carried over into days: 90,003 seconds read 25 hours, 0 minutes and 3 seconds.
    appendNumber(out, static_cast<std::int32_t>(ws / 3600));
    out += "時間";
    appendNumber(out, (ws % 3600) / 60);
    out += "分";
    appendNumber(out, ws % 60);
    out += "秒経過";
}

// Takes seconds and does split off days: 90,061 gives one of each unit. Division rounds toward
// zero, so a negative total would put minus signs into the parts.
void appendWorkingTimeText(std::string& out, std::int64_t work) {
    const auto days = static_cast<std::int32_t>(work / 86400);
    const std::int64_t r = work % 86400;
    out += "実稼働時間: 最大";
    appendDhms(out, days, r / 3600, (r % 3600) / 60, r % 60);
}

// The index has to match the order of the table, Windows first and Linux second. The reference
// stays valid, as the table is a constant that lasts as long as the program.
const InstallTexts& installTexts(InstalledSystem system) {
    return kInstallTexts[system == InstalledSystem::Linux ? 1 : 0];
}

void appendInstallAgeText(std::string& out, const InstallTexts& texts, const ElapsedParts& e) {
    out += texts.age;
    out += "\r\n";
    out += kInstallIndent;
    appendRunningTimeText(out, e);
}

// Both parts come in already formatted; this adds the fixed lines and the space that indents each
// part.
void appendTrayHintText(std::string& out, const std::string& runningText,
                        const std::string& workText) {
    out += "Mirokane?\r\n ";
    out += runningText;
    out += "\r\nPC作業開始から\r\n ";
    out += workText;
}

std::string runningTimeText(const ElapsedParts& e) {
    return built<const ElapsedParts&>(appendRunningTimeText, e);
}

std::string workStartText(std::int64_t ws, WorkHistory history) {
    return built<std::int64_t, WorkHistory>(appendWorkStartText, ws, history);
}

std::string workingTimeText(std::int64_t work) {
    return built<std::int64_t>(appendWorkingTimeText, work);
}

std::string installAgeText(const InstallTexts& texts, const ElapsedParts& e) {
    return built<const InstallTexts&, const ElapsedParts&>(appendInstallAgeText, texts, e);
}

// A time of 0 is not caught here; the table's unknownDate is the text for that case.
std::string installDateText(const InstallTexts& texts, DateTime installTime,
                            const LocaleFormats& locale) {
    return std::string(texts.date) + "\r\n" + kInstallIndent +
           formatDateTime(installTime, kDisplayPattern, locale);
}

std::string systemStartTimeText(DateTime bootTime, const LocaleFormats& locale) {
    return "PC起動時刻: " + formatDateTime(bootTime, kDisplayPattern, locale);
}

std::string trayHintText(const std::string& runningText, const std::string& workText) {
    return built<const std::string&, const std::string&>(appendTrayHintText, runningText, workText);
}

// Prints the minutes as given, so any rounding is up to the caller.
std::string startUpWaitHint(std::int64_t minutesLeft) {
    return "起動中..." + std::to_string(minutesLeft) + "分後から操作できます。";
}

}  // namespace mk

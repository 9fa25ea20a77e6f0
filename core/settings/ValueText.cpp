/*
 * Turns setting values into the texts of the settings file and reads integer texts back. Reading
 * runs in three steps: the prefix or sign is taken off, the digits are accumulated in 64 bits, and
 * the result is checked against the signed 32-bit range. A failure at any step comes back as an
 * empty optional, never as a partial number.
 */
#include "core/settings/ValueText.h"

#include <limits>

#include "core/common/DateText.h"

namespace mk {

namespace {

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    // One comparison refuses digits too large for the base and passes the -1 of other characters
    // on: 'a' is 10, which fits base 16 but not base 10.
    return v < base ? v : -1;
}

// Digits only, accumulated with a bound so that no text can overflow.
std::optional<std::int64_t> parseDigits(std::string_view digits, int base) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The bound lies above both 32-bit limits, so the caller still makes the exact range check.
    // Tested after each digit, it keeps the next step below 2^36 + 16, far inside 64 bits.
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    std::int64_t value = 0;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * base + d;
        if (value > kLimit) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> parseIniInteger(std::string_view text) {
    std::int64_t value = 0;
    // A bare "0x" is too short for this branch and fails in the decimal one at the 'x'. So does
    // "-0x1F", since a sign is taken only before decimal digits.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto hex = parseDigits(text.substr(2), 16);
        if (!hex) {
            return std::nullopt;
        }
        value = *hex;
    } else {
        bool negative = false;
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            negative = text[0] == '-';
            text.remove_prefix(1);
        }
        const auto dec = parseDigits(text, 10);
        if (!dec) {
            return std::nullopt;
        }
        // Negated while still 64 bits wide, because the magnitude of -2147483648 does not fit in
        // 32 bits.
        value = negative ? -*dec : *dec;
    }
    // Hexadecimal gets the same check and does not wrap: "0xFFFFFFFF" is 4294967295 and gives
    // nothing, not -1.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string iniIntegerText(std::int32_t value) {
    return std::to_string(value);
}

std::string iniBoolText(bool value) {
    return value ? "1" : "0";
}

std::string iniDateTimeText(DateTime value, const LocaleFormats& locale) {
    const DateTimeParts p = decodeDateTime(value);
    std::string text = formatDateTime(value, locale.shortDate, locale);
    // Milliseconds count here although they are not written, so a value 700 ms after midnight
    // still gets its time text.
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
        text += ' ';
        text += formatDateTime(value, locale.longTime, locale);
    }
    return text;
}

}  // namespace mk

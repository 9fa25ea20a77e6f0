// Reading a date-time text back: first by the locale's own patterns, walked again as they were
// to write it, each field they name read as digits; then, for a file written under another
// locale, by the short-date patterns of the common locales.

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "core/common/DateText.h"
#include "core/settings/ValueText.h"

namespace mk {

namespace {

struct Fields {
    int year = -1;
    int yearDigits = 0;
    int yearLetters = 0;
    int month = -1;
    int day = -1;
    int hour = -1;
    int minute = 0;
    int second = 0;
    enum class Half { None, Am, Pm } half = Half::None;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

void skipSpaces(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
}

bool consume(std::string_view& text, std::string_view literal) {
    if (text.substr(0, literal.size()) != literal) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

bool consumeIgnoringCase(std::string_view& text, std::string_view literal) {
    if (literal.empty() || text.size() < literal.size()) {
        return false;
    }
    for (std::size_t i = 0; i < literal.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(literal[i]);
        if (std::tolower(a) != std::tolower(b)) {
            return false;
        }
    }
    text.remove_prefix(literal.size());
    return true;
}

// One to maxDigits decimal digits.
bool readNumber(std::string_view& text, std::size_t maxDigits, int& value, int* digits = nullptr) {
    std::size_t n = 0;
    int v = 0;
    while (n < maxDigits && n < text.size() && text[n] >= '0' && text[n] <= '9') {
        v = v * 10 + (text[n] - '0');
        ++n;
    }
    if (n == 0) {
        return false;
    }
    text.remove_prefix(n);
    value = v;
    if (digits != nullptr) {
        *digits = static_cast<int>(n);
    }
    return true;
}

bool readHalf(std::string_view& text, const LocaleFormats& locale, Fields& f) {
    const std::string_view am = locale.amDesignator;
    const std::string_view pm = locale.pmDesignator;
    if (am.empty() && pm.empty()) {
        return true;  // the locale writes no designator
    }
    struct Candidate {
        std::string_view text;
        bool pm;
    };
    Candidate candidates[] = {{am, false}, {pm, true}, {"AM", false}, {"PM", true}};
    // The longer designator first, so that one that begins with the other is not cut short.
    if (pm.size() > am.size()) {
        std::swap(candidates[0], candidates[1]);
    }
    for (const Candidate& c : candidates) {
        if (consumeIgnoringCase(text, c.text)) {
            f.half = c.pm ? Fields::Half::Pm : Fields::Half::Am;
            return true;
        }
    }
    return false;
}

bool scanPattern(std::string_view& text, std::string_view pattern, const LocaleFormats& locale,
                 Fields& f) {
    using Kind = PatternPart::Kind;
    for (const PatternPart& part : patternParts(pattern)) {
        bool ok = true;
        switch (part.kind) {
            case Kind::Year:
                ok = readNumber(text, 4, f.year, &f.yearDigits);
                f.yearLetters = static_cast<int>(part.letters);
                break;
            case Kind::Month:
                ok = readNumber(text, 2, f.month);
                break;
            case Kind::Day:
                ok = readNumber(text, 2, f.day);
                break;
            case Kind::Hour24:
            case Kind::Hour12:
                ok = readNumber(text, 2, f.hour);
                break;
            case Kind::Minute:
                ok = readNumber(text, 2, f.minute);
                break;
            case Kind::Second:
                ok = readNumber(text, 2, f.second);
                break;
            case Kind::HalfOfDay:
                ok = readHalf(text, locale, f);
                break;
            case Kind::DateSeparator:
                for (std::size_t k = 0; ok && k < part.letters; ++k) {
                    ok = consume(text, locale.dateSeparator);
                }
                break;
            case Kind::TimeSeparator:
                for (std::size_t k = 0; ok && k < part.letters; ++k) {
                    ok = consume(text, locale.timeSeparator);
                }
                break;
            case Kind::Literal:
                if (!part.text.empty() &&
                    part.text.find_first_not_of(' ') == std::string_view::npos) {
                    skipSpaces(text);
                } else {
                    ok = consume(text, part.text);
                }
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<DateTimeParts> checkedParts(Fields f, int currentYear) {
    if (f.year < 0) {
        f.year = currentYear;
    } else if (f.yearDigits <= 2) {
        const int centuryBase = currentYear - 50;
        f.year += centuryBase / 100 * 100;
        if (f.year < centuryBase) {
            f.year += 100;
        }
    }
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > daysInMonth(f.year, f.month)) {
        return std::nullopt;
    }
    DateTimeParts p{f.year, f.month, f.day, 0, 0, 0, 0};
    if (f.hour >= 0) {
        int hour = f.hour;
        if (f.half != Fields::Half::None) {
            if (hour < 1 || hour > 12) {
                return std::nullopt;
            }
            hour %= 12;
            if (f.half == Fields::Half::Pm) {
                hour += 12;
            }
        }
        if (hour > 23 || f.minute > 59 || f.second > 59) {
            return std::nullopt;
        }
        p.hour = hour;
        p.minute = f.minute;
        p.second = f.second;
    }
    return p;
}

// The date, then optionally blanks and the time, and nothing else.
std::optional<Fields> scanDateTime(std::string_view text, std::string_view datePattern,
                                   std::string_view timePattern, const LocaleFormats& locale) {
    Fields f;
    if (!scanPattern(text, datePattern, locale, f)) {
        return std::nullopt;
    }
    if (!text.empty()) {
        if (!isSpace(text.front())) {
            return std::nullopt;
        }
        skipSpaces(text);
        Fields time;
        if (!scanPattern(text, timePattern, locale, time) || !text.empty() || time.hour < 0) {
            return std::nullopt;
        }
        f.hour = time.hour;
        f.minute = time.minute;
        f.second = time.second;
        f.half = time.half;
    }
    return f;
}

// A two-digit year where the pattern asks for four may be another locale's text read in the
// wrong order ("04/05/21" as 2004-05-21).
bool yearAsWritten(const Fields& f) {
    return f.yearLetters < 3 || f.yearDigits >= 3;
}

// What the common locales write: Windows' short dates of Japan, the US, Britain and Germany;
// ISO 8601; and the C library's %x of C.UTF-8, en_GB and ja_JP. '/' is a plain slash here.
constexpr std::array kOtherDates = {
    "yyyy/MM/dd", "yyyy-MM-dd", "yyyy'年'M'月'd'日'", "MM/dd/yyyy",
    "dd/MM/yyyy", "dd.MM.yyyy", "MM/dd/yy",           "dd/MM/yy",
};
constexpr std::array kOtherTimes = {
    "H:mm:ss", "H:mm", "h:mm:ss tt", "h:mm tt", "H'時'm'分's'秒'",
};

// Every reading of the text by the patterns above whose years have the digits they ask for.
std::vector<DateTimeParts> otherLocaleReadings(std::string text, const LocaleFormats& locale,
                                               int currentYear) {
    // ISO 8601 puts a 'T' between the date and the time.
    if (const std::size_t t = text.find('T');
        t != std::string::npos && t > 0 && t + 1 < text.size() &&
        std::isdigit(static_cast<unsigned char>(text[t - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[t + 1]))) {
        text[t] = ' ';
    }
    LocaleFormats common;
    // The user's own designators besides "AM" and "PM", which are always understood.
    common.amDesignator = locale.amDesignator.empty() ? "AM" : locale.amDesignator;
    common.pmDesignator = locale.pmDesignator.empty() ? "PM" : locale.pmDesignator;
    std::vector<DateTimeParts> readings;
    for (const std::string_view date : kOtherDates) {
        for (const std::string_view time : kOtherTimes) {
            const auto f = scanDateTime(text, date, time, common);
            if (!f || f->yearDigits != (f->yearLetters >= 3 ? 4 : 2)) {
                continue;
            }
            if (const auto parts = checkedParts(*f, currentYear)) {
                readings.push_back(*parts);
            }
        }
    }
    return readings;
}

}  // namespace

std::optional<DateTime> parseIniDateTime(std::string_view text, const LocaleFormats& locale,
                                         DateTime now) {
    skipSpaces(text);
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    const int currentYear = decodeDateTime(now).year;
    std::vector<DateTimeParts> readings;
    if (const auto f = scanDateTime(text, locale.shortDate, locale.longTime, locale)) {
        if (const auto parts = checkedParts(*f, currentYear)) {
            if (yearAsWritten(*f)) {
                return encodeDateTime(*parts);
            }
            readings.push_back(*parts);
        }
    }
    const std::vector<DateTimeParts> others =
        otherLocaleReadings(std::string(text), locale, currentYear);
    readings.insert(readings.end(), others.begin(), others.end());
    // Where the text reads in more than one way, the time kept is one that has been: the latest
    // reading not after now, else the earliest after it.
    std::optional<DateTime> past;
    std::optional<DateTime> future;
    for (const DateTimeParts& parts : readings) {
        const DateTime value = encodeDateTime(parts);
        if (value <= now) {
            if (!past || value > *past) {
                past = value;
            }
        } else if (!future || value < *future) {
            future = value;
        }
    }
    return past ? past : future;
}

}  // namespace mk

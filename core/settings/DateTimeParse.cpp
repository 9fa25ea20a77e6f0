// Reading a date-time text back by the locale's own patterns: the pattern that wrote the text
// is walked again, and each field it names is read as digits.

#include <cctype>
#include <utility>

#include "core/settings/ValueText.h"

namespace mk {

namespace {

struct Fields {
    int year = -1;
    int yearDigits = 0;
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
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        bool ok = true;
        switch (c) {
            case 'y':
                ok = readNumber(text, 4, f.year, &f.yearDigits);
                break;
            case 'M':
                ok = readNumber(text, 2, f.month);
                break;
            case 'd':
                ok = readNumber(text, 2, f.day);
                break;
            case 'H':
            case 'h':
                ok = readNumber(text, 2, f.hour);
                break;
            case 'm':
                ok = readNumber(text, 2, f.minute);
                break;
            case 's':
                ok = readNumber(text, 2, f.second);
                break;
            case 't':
                ok = readHalf(text, locale, f);
                break;
            case '/':
                for (std::size_t k = 0; ok && k < run; ++k) {
                    ok = consume(text, locale.dateSeparator);
                }
                break;
            case ':':
                for (std::size_t k = 0; ok && k < run; ++k) {
                    ok = consume(text, locale.timeSeparator);
                }
                break;
            case ' ':
                skipSpaces(text);
                break;
            case '\'': {
                const std::size_t end = pattern.find('\'', i + 1);
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
                if (!consume(text, pattern.substr(i + 1, stop - i - 1))) {
                    return false;
                }
                i = stop + 1;
                continue;
            }
            default:
                ok = consume(text, pattern.substr(i, run));
                break;
        }
        if (!ok) {
            return false;
        }
        i += run;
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

}  // namespace

std::optional<DateTime> parseIniDateTime(std::string_view text, const LocaleFormats& locale,
                                         int currentYear) {
    skipSpaces(text);
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    Fields f;
    if (!scanPattern(text, locale.shortDate, locale, f)) {
        return std::nullopt;
    }
    if (!text.empty()) {
        if (!isSpace(text.front())) {
            return std::nullopt;
        }
        skipSpaces(text);
        Fields time;
        if (!scanPattern(text, locale.longTime, locale, time) || !text.empty() || time.hour < 0) {
            return std::nullopt;
        }
        f.hour = time.hour;
        f.minute = time.minute;
        f.second = time.second;
        f.half = time.half;
    }
    const auto parts = checkedParts(f, currentYear);
    if (!parts) {
        return std::nullopt;
    }
    return encodeDateTime(*parts);
}

}  // namespace mk

/*
 * Turns a date-time into text by a locale pattern in two steps. The pattern is first cut into
 * parts, each a run of one repeated character or a quoted text, and the formatter then walks the
 * parts and appends the matching field of the decoded value. The parts hold views into the
 * pattern, so its characters must outlive them.
 */
#include "core/common/DateText.h"

#include <cstdio>

namespace mk {

namespace {

// Pads with zeros up to the width but never cuts: 5 at width 2 gives "05", 12 at width 1 gives
// "12".
std::string digits(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Case matters: 'M' is the month and 'm' the minute, 'H' counts to 23 and 'h' to 12.
PatternPart::Kind kindOf(char letter) {
    using Kind = PatternPart::Kind;
    switch (letter) {
        case 'y':
            return Kind::Year;
        case 'M':
            return Kind::Month;
        case 'd':
            return Kind::Day;
        case 'H':
            return Kind::Hour24;
        case 'h':
            return Kind::Hour12;
        case 'm':
            return Kind::Minute;
        case 's':
            return Kind::Second;
        case 't':
            return Kind::HalfOfDay;
        case '/':
            return Kind::DateSeparator;
        case ':':
            return Kind::TimeSeparator;
        default:
            return Kind::Literal;
    }
}

}  // namespace

std::vector<PatternPart> patternParts(std::string_view pattern) {
    std::vector<PatternPart> parts;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            // A quote that is never closed takes the rest of the pattern as its text, and the
            // index then passes the end and stops the loop.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            parts.push_back({PatternPart::Kind::Literal, 1, pattern.substr(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        // "yyyy/MM" gives a year of 4 letters, a separator of 1 and a month of 2. Unknown
        // characters are grouped too, so their text holds the whole run.
        parts.push_back({kindOf(c), run, pattern.substr(i, run)});
        i += run;
    }
    return parts;
}

std::string formatDateTime(DateTime value, std::string_view pattern, const LocaleFormats& locale) {
    using Kind = PatternPart::Kind;
    const DateTimeParts p = decodeDateTime(value);
    std::string out;
    for (const PatternPart& part : patternParts(pattern)) {
        const int width = part.letters >= 2 ? 2 : 1;
        switch (part.kind) {
            case Kind::Year:
                // Three or more letters write the full year without padding, fewer write its last
                // two digits: 2021 becomes "21".
                out += part.letters >= 3 ? std::to_string(p.year) : digits(p.year % 100, 2);
                break;
            case Kind::Month:
                out += digits(p.month, width);
                break;
            case Kind::Day:
                out += digits(p.day, width);
                break;
            case Kind::Hour24:
                out += digits(p.hour, width);
                break;
            case Kind::Hour12:
                // Hours 0 and 12 are both written as 12, and 13 becomes 1.
                out += digits(p.hour % 12 == 0 ? 12 : p.hour % 12, width);
                break;
            case Kind::Minute:
                out += digits(p.minute, width);
                break;
            case Kind::Second:
                out += digits(p.second, width);
                break;
            case Kind::HalfOfDay:
                out += p.hour < 12 ? locale.amDesignator : locale.pmDesignator;
                break;
            case Kind::DateSeparator:
                // A repeated separator is written as often as it stands in the pattern.
                for (std::size_t k = 0; k < part.letters; ++k) {
                    out += locale.dateSeparator;
                }
                break;
            case Kind::TimeSeparator:
                for (std::size_t k = 0; k < part.letters; ++k) {
                    out += locale.timeSeparator;
                }
                break;
            case Kind::Literal:
                out += part.text;
                break;
        }
    }
    return out;
}

}  // namespace mk

#include "core/common/DateText.h"

#include <cstdio>

namespace mk {

namespace {

std::string digits(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

std::string formatDateTime(DateTime value, std::string_view pattern, const LocaleFormats& locale) {
    const DateTimeParts p = decodeDateTime(value);
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        switch (c) {
            case 'y':
                out += run >= 3 ? std::to_string(p.year) : digits(p.year % 100, 2);
                break;
            case 'M':
                out += digits(p.month, run >= 2 ? 2 : 1);
                break;
            case 'd':
                out += digits(p.day, run >= 2 ? 2 : 1);
                break;
            case 'H':
                out += digits(p.hour, run >= 2 ? 2 : 1);
                break;
            case 'h': {
                const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
                out += digits(h12, run >= 2 ? 2 : 1);
                break;
            }
            case 'm':
                out += digits(p.minute, run >= 2 ? 2 : 1);
                break;
            case 's':
                out += digits(p.second, run >= 2 ? 2 : 1);
                break;
            case 't':
                out += p.hour < 12 ? locale.amDesignator : locale.pmDesignator;
                break;
            case '/':
                for (std::size_t k = 0; k < run; ++k) {
                    out += locale.dateSeparator;
                }
                break;
            case ':':
                for (std::size_t k = 0; k < run; ++k) {
                    out += locale.timeSeparator;
                }
                break;
            case '\'': {
                const std::size_t end = pattern.find('\'', i + 1);
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out += pattern.substr(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace mk

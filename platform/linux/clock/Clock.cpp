/*
 * Turns the system's clocks into local date-times and back, and the locale's strftime formats into
 * date and time patterns. The conversions use the C library's zone, so now() first lets ZoneWatch
 * call tzset() when TZ or the zone file has changed. Translating a format is all or nothing: one
 * that cannot be expressed gives no result, and userLocaleFormats() then falls back to the
 * Japanese formats.
 */
#include "platform/linux/clock/Clock.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

namespace mk::lnx {

namespace {

DateTime localFromTm(const std::tm& t, int millisecond) {
    return encodeDateTime(
        {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, millisecond});
}

// Rounds down where / rounds toward zero: -1 / 1000 is 0, but floorDiv(-1, 1000) is -1. The
// milliseconds left over are then -1 + 1000 = 999 and not negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

ZoneWatch::ZoneWatch(std::string zoneFile) : zoneFile_(std::move(zoneFile)) {}

bool ZoneWatch::FileState::operator==(const FileState& o) const {
    return linkDevice == o.linkDevice && linkInode == o.linkInode && device == o.device &&
           inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

// lstat describes the name itself, stat the file it leads to: a replaced link shows in the first,
// a zone file rewritten in place in the second. A failed call leaves its fields as constructed.
ZoneWatch::FileState ZoneWatch::look() const {
    FileState state;
    struct stat link {};
    if (lstat(zoneFile_.c_str(), &link) == 0) {
        state.linkDevice = link.st_dev;
        state.linkInode = link.st_ino;
    }
    struct stat target {};
    if (stat(zoneFile_.c_str(), &target) == 0) {
        state.device = target.st_dev;
        state.inode = target.st_ino;
        state.modified = target.st_mtim;
    }
    return state;
}

bool ZoneWatch::refresh() {
    const char* tz = std::getenv("TZ");
    // Unset and set are told apart: TZ going away is a change when a value was remembered, and TZ
    // appearing is one when none was.
    const bool tzChanged = tz == nullptr ? tz_.has_value() : !tz_ || *tz_ != tz;
    const FileState file = look();
    // The first call gets past this whatever it finds, so tzset() runs at least once.
    if (looked_ && !tzChanged && file == file_) {
        return false;
    }
    looked_ = true;
    file_ = file;
    if (tz == nullptr) {
        tz_.reset();
    } else {
        tz_ = tz;
    }
    // localtime_r is not required to notice a new zone; without this call conversions could go on
    // with the old one.
    tzset();
    return true;
}

DateTime Clock::now() {
    timespec monotonic{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    const std::uint64_t monotonicMs = millisecondsOf(monotonic);
    // At most one look per second, measured on the monotonic clock so that setting the wall clock
    // neither hurries nor delays it.
    if (!zoneLookedAtMs_ || monotonicMs - *zoneLookedAtMs_ >= 1000) {
        zoneLookedAtMs_ = monotonicMs;
        if (zone_.refresh()) {
            // The first read establishes the zone and is not counted as a change.
            zoneChanges_ += zoneRead_ ? 1 : 0;
            zoneRead_ = true;
        }
    }
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return localFromUnixMilliseconds(static_cast<std::int64_t>(t.tv_sec) * 1000 +
                                     t.tv_nsec / 1'000'000);
}

// CLOCK_BOOTTIME includes the time spent suspended, which CLOCK_MONOTONIC leaves out;
// suspendedMilliseconds() relies on that difference.
std::uint64_t Clock::uptimeMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return millisecondsOf(t);
}

std::optional<std::uint64_t> Clock::suspendedMilliseconds() {
    timespec boot{};
    timespec monotonic{};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0) {
        return std::nullopt;
    }
    // Both values are unsigned: 5000 - 5001 would wrap to a huge number, so that case becomes 0.
    const std::uint64_t bootMs = millisecondsOf(boot);
    const std::uint64_t monotonicMs = millisecondsOf(monotonic);
    // Read one after the other, the two may cross by a millisecond.
    return bootMs > monotonicMs ? bootMs - monotonicMs : 0;
}

DateTime Clock::localFromUnixMilliseconds(std::int64_t unixMs) {
    // lnx:: picks the free function; the bare name would find this member and call itself without
    // end.
    return lnx::localFromUnixMilliseconds(unixMs);
}

int Clock::currentUtcOffsetMinutes() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, summer time included: 32400 gives 540.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::uint64_t millisecondsOf(const timespec& reading) {
    return static_cast<std::uint64_t>(reading.tv_sec) * 1000u +
           static_cast<std::uint64_t>(reading.tv_nsec) / 1'000'000u;
}

DateTime localFromUnixMilliseconds(std::int64_t unixMs) {
    const std::int64_t seconds = floorDiv(unixMs, 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A moment the library cannot express as a date becomes 0, which writeTimes() prints as
    // unknown.
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return localFromTm(local, static_cast<int>(unixMs - seconds * 1000));
}

std::optional<std::int64_t> unixSecondsFromLocal(DateTime local) {
    const DateTimeParts p = decodeDateTime(local);
    std::tm t{};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    // -1 leaves it to mktime to find out whether summer time applies; a fixed 0 would shift summer
    // times by the summer offset.
    t.tm_isdst = -1;
    const std::time_t seconds = mktime(&t);
    if (seconds == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

// Goes to Unix seconds and back to learn the offset in force at that moment, which may differ from
// today's.
std::string isoWithOffset(DateTime local) {
    const std::optional<std::int64_t> seconds = unixSecondsFromLocal(local);
    if (!seconds) {
        return {};
    }
    const std::time_t t = static_cast<std::time_t>(*seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    const long offset = parts.tm_gmtoff / 60;
    // Sign and size are printed apart: -210 minutes gives '-', 210 / 60 = 3 and 210 % 60 = 30, so
    // -03:30. Dividing the negative number would put a second sign before the minutes.
    const long magnitude = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec, offset < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return text;
}

namespace {

// strftime conversions and what they become; composite ones expand to their parts.
std::optional<std::string> translateConversion(char c) {
    switch (c) {
        case 'Y':
            return "yyyy";
        case 'y':
            return "yy";
        case 'm':
            return "MM";
        case 'd':
            return "dd";
        case 'e':
            return "d";
        case 'H':
            return "HH";
        case 'k':
            return "H";
        case 'I':
            return "hh";
        case 'l':
            return "h";
        case 'M':
            return "mm";
        case 'S':
            return "ss";
        case 'p':
        case 'P':
            return "tt";
        case 'D':
            return "MM/dd/yy";
        case 'F':
            return "yyyy-MM-dd";
        case 'T':
            return "HH:mm:ss";
        case 'R':
            return "HH:mm";
        case 'r':
            return "hh:mm:ss tt";
        case 'n':
            return " ";
        case 't':
            return " ";
        case '%':
            return "%";
        default:
            // A conversion outside this list, such as %b or %A, makes the whole format fail.
            return std::nullopt;
    }
}

bool isPatternLetter(char c) {
    return std::string_view("yMdHhmst").find(c) != std::string_view::npos;
}

struct Translated {
    std::string pattern;
    std::string separator;  // the first literal between two fields, when it is one character
};

// separatorMark: '/' for dates, ':' for times; the locale's separator becomes that mark.
std::optional<Translated> translate(const std::string& format, char separatorMark) {
    // First pass: the pattern with literals marked, to find the separator.
    std::string expanded;
    // For %d.%m.%Y, expanded is dd.MM.yyyy and literals is FFLFFLFFFF.
    std::string literals;  // same length as expanded: 'L' where the character is a literal
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char c = format[++i];
            // Modifiers: E and O (alternative forms), and the GNU padding flags, of which
            // '-' drops the leading zero.
            bool unpadded = false;
            while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' ||
                    c == '#') &&
                   i + 1 < format.size()) {
                unpadded = unpadded || c == '-';
                c = format[++i];
            }
            std::optional<std::string> part = translateConversion(c);
            if (!part) {
                return std::nullopt;
            }
            // %-d makes d of dd and %-H makes H of HH, while a two-digit year keeps yy. Composite
            // conversions are longer than two characters and pass unchanged.
            if (unpadded && part->size() == 2 && (*part)[0] == (*part)[1] && c != 'y') {
                part->resize(1);
            }
            const bool literal = c == '%' || c == 'n' || c == 't';
            for (char p : *part) {
                expanded += p;
                literals += (literal || !isPatternLetter(p)) ? 'L' : 'F';
            }
            continue;
        }
        if (isPatternLetter(format[i])) {
            return std::nullopt;  // the notation has no quoting for such a literal
        }
        expanded += format[i];
        literals += 'L';
    }
    Translated out;
    // The first run of literals between two fields decides, and it must be one character other
    // than a space. In dd.MM.yyyy that is the dot; in "dd. MM. yyyy" the run is two long and no
    // separator is set here.
    const std::size_t firstField = literals.find('F');
    if (firstField != std::string::npos) {
        const std::size_t literalStart = literals.find('L', firstField);
        if (literalStart != std::string::npos) {
            const std::size_t literalEnd = literals.find('F', literalStart);
            if (literalEnd != std::string::npos && literalEnd - literalStart == 1 &&
                expanded[literalStart] != ' ') {
                out.separator = expanded.substr(literalStart, 1);
            }
        }
    }
    // Second pass: a literal equal to the separator becomes the mark, so dd.MM.yyyy turns into
    // dd/MM/yyyy with '.' kept beside it. A format such as %d.%m/%Y fails, since its slash would
    // later stand for a dot.
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const char c = expanded[i];
        if (literals[i] == 'L' && !out.separator.empty() && c == out.separator[0]) {
            out.pattern += separatorMark;
        } else if (literals[i] == 'L' && (c == '/' || c == ':') && c == separatorMark &&
                   out.separator.empty()) {
            out.separator = std::string(1, c);
            out.pattern += c;
        } else if (literals[i] == 'L' && (c == '/' || c == ':')) {
            return std::nullopt;  // would be read as a separator it is not
        } else {
            out.pattern += c;
        }
    }
    return out;
}

}  // namespace

std::optional<LocaleFormats> localeFormatsFromPatterns(const std::string& dateFormat,
                                                       const std::string& timeFormat,
                                                       const std::string& am,
                                                       const std::string& pm) {
    const std::optional<Translated> date = translate(dateFormat, '/');
    const std::optional<Translated> time = translate(timeFormat, ':');
    if (!date || !time || date->pattern.empty() || time->pattern.empty()) {
        return std::nullopt;
    }
    LocaleFormats formats;
    formats.shortDate = date->pattern;
    formats.longTime = time->pattern;
    // Without a separator of its own a format keeps the default of LocaleFormats; so do the AM and
    // PM texts when both are empty.
    if (!date->separator.empty()) {
        formats.dateSeparator = date->separator;
    }
    if (!time->separator.empty()) {
        formats.timeSeparator = time->separator;
    }
    if (!am.empty() || !pm.empty()) {
        formats.amDesignator = am;
        formats.pmDesignator = pm;
    }
    return formats;
}

LocaleFormats userLocaleFormats() {
    const locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return japaneseLocale();
    }
    const std::optional<LocaleFormats> formats =
        localeFormatsFromPatterns(nl_langinfo_l(D_FMT, locale), nl_langinfo_l(T_FMT, locale),
                                  nl_langinfo_l(AM_STR, locale), nl_langinfo_l(PM_STR, locale));
    // The strings from nl_langinfo_l may not be used after this; the call above has already copied
    // them into its std::string parameters.
    freelocale(locale);
    return formats.value_or(japaneseLocale());
}

}  // namespace mk::lnx

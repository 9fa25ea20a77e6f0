/*
 * Pins down the text forms of integers and date-times with tables of literal texts. The integer
 * table covers the signs, the hexadecimal prefix and both ends of the 32-bit range. The date-time
 * tests write values, read them back under the same locale, then read texts written under other
 * locales and write one of those again. Reading takes the current time as an argument, so the
 * fixed one used here keeps two-digit years and ambiguous dates independent of the day the tests
 * run.
 */
#include <gtest/gtest.h>

#include "core/settings/ValueText.h"

namespace mk {
namespace {

TEST(IniInteger, ReadsDecimalAndHexWithinSigned32Bits) {
    // The limits come in pairs, the last accepted number and the first refused one. "4294967296"
    // is exactly 2^32: it passes the bound on the digits and falls only at the final range check,
    // while the 26-digit text is stopped by the bound itself.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"3", 3},
        {"-12", -12},
        {"+7", 7},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0x7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"0x80000000", std::nullopt},
        {"0x", std::nullopt},
        {"0xG", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"yes", std::nullopt},
        {"12abc", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        // The text is added to the message because the loop gives all rows the same source line.
        EXPECT_EQ(parseIniInteger(c.text), c.value) << c.text;
    }
}

TEST(IniDateTime, WritesShortDateAndLongTimeWithoutTheTimeAtMidnight) {
    const LocaleFormats ja = japaneseLocale();
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 9, 5, 3, 0}), ja), "2021/04/22 9:05:03");
    // The 700 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 9, 5, 3, 700}), ja),
              "2021/04/22 9:05:03");
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 0, 0, 0, 0}), ja), "2021/04/22");
    // Zero is an ordinary date at midnight for the writer, not an empty value.
    EXPECT_EQ(iniDateTimeText(0, ja), "1899/12/30");
}

// Built whole rather than assigned field by field, which trips a false GCC 12 -Wrestrict alarm.
LocaleFormats usLocale() {
    return LocaleFormats{.dateSeparator = "/",
                         .timeSeparator = ":",
                         .shortDate = "M/d/yyyy",
                         .longTime = "h:mm:ss tt",
                         .amDesignator = "AM",
                         .pmDesignator = "PM"};
}

LocaleFormats germanLocale() {
    // The date separator differs from the slash in the pattern, so the round trip below also
    // covers texts whose separator is not the one the pattern shows.
    return LocaleFormats{.dateSeparator = ".",
                         .timeSeparator = ":",
                         .shortDate = "dd/MM/yyyy",
                         .longTime = "HH:mm:ss",
                         .amDesignator = "",
                         .pmDesignator = ""};
}

// Noon, so that 9:05:03 on the same day has already been and counts as a reading not after now.
const DateTime kNow = encodeDateTime({2021, 4, 22, 12, 0, 0, 0});

TEST(IniDateTime, ReadsBackWhatTheSameLocaleWrote) {
    // Chosen for the edges: the zero date, a leap day at the last second, noon, and one second
    // past midnight. The last two are where a 12-hour clock writes 12 for the hour and only AM or
    // PM tells them apart.
    const DateTime values[] = {
        0, encodeDateTime({2021, 4, 22, 9, 5, 3, 0}), encodeDateTime({2024, 2, 29, 23, 59, 59, 0}),
        encodeDateTime({2020, 1, 1, 12, 0, 0, 0}), encodeDateTime({2020, 1, 1, 0, 0, 1, 0})};
    const LocaleFormats locales[] = {japaneseLocale(), usLocale(), germanLocale()};
    for (const LocaleFormats& locale : locales) {
        for (DateTime v : values) {
            const std::string text = iniDateTimeText(v, locale);
            // The comparison is exact, which works because no value here carries milliseconds;
            // those would be lost in the text.
            EXPECT_EQ(parseIniDateTime(text, locale, kNow), v) << text;
        }
    }
}

TEST(IniDateTime, ReadsTheLocalesTextsAndRefusesOthers) {
    const LocaleFormats ja = japaneseLocale();
    const LocaleFormats us = usLocale();
    // The rows point at the locales above, which have to outlive the table. With now in 2021 the
    // two-digit years run from 1971 to 2070, so "21" is 2021 and "80" is 1980. On the 12-hour
    // clock 12 AM is hour 0, 12 PM stays 12 and 1 PM is 13, while 13 PM is refused. The other
    // refusals are dates or times that do not exist, and texts with something left over.
    const struct {
        const char* text;
        const LocaleFormats* locale;
        std::optional<DateTimeParts> parts;
    } cases[] = {
        {"2021/04/22 9:05:03", &ja, DateTimeParts{2021, 4, 22, 9, 5, 3, 0}},
        {"  2021/4/2   09:05:03 ", &ja, DateTimeParts{2021, 4, 2, 9, 5, 3, 0}},
        {"2021/04/22 9:05", &ja, DateTimeParts{2021, 4, 22, 9, 5, 0, 0}},
        {"21/04/22", &ja, DateTimeParts{2021, 4, 22, 0, 0, 0, 0}},
        {"80/04/22", &ja, DateTimeParts{1980, 4, 22, 0, 0, 0, 0}},
        {"12/31/2020 12:00:00 AM", &us, DateTimeParts{2020, 12, 31, 0, 0, 0, 0}},
        {"12/31/2020 12:30:00 pm", &us, DateTimeParts{2020, 12, 31, 12, 30, 0, 0}},
        {"12/31/2020 1:00:00 PM", &us, DateTimeParts{2020, 12, 31, 13, 0, 0, 0}},
        {"12/31/2020 13:00:00 PM", &us, std::nullopt},
        // Another locale's text, read by the common locales' patterns.
        {"2021/04/22 9:05:03", &us, DateTimeParts{2021, 4, 22, 9, 5, 3, 0}},
        {"2021/02/29", &ja, std::nullopt},
        {"2021/13/01", &ja, std::nullopt},
        {"0000/01/01", &ja, std::nullopt},
        {"2021/04/22 24:00:00", &ja, std::nullopt},
        {"2021/04/22 9:60:00", &ja, std::nullopt},
        {"2021/04/22x", &ja, std::nullopt},
        {"2021/04/22 9:05:03 extra", &ja, std::nullopt},
        {"", &ja, std::nullopt},
        {"44308.37", &ja, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parseIniDateTime(c.text, *c.locale, kNow);
        // A row without parts expects a refusal, so nothing is encoded for it.
        if (c.parts) {
            EXPECT_EQ(got, encodeDateTime(*c.parts)) << c.text;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.text;
        }
    }
}

}  // namespace
}  // namespace mk

namespace mk {
namespace {

// The C library's patterns under C.UTF-8 (also en_US): %m/%d/%y %H:%M:%S.
LocaleFormats cLocale() {
    return LocaleFormats{.dateSeparator = "/",
                         .timeSeparator = ":",
                         .shortDate = "MM/dd/yy",
                         .longTime = "HH:mm:ss",
                         .amDesignator = "AM",
                         .pmDesignator = "PM"};
}

// Texts as each pattern really writes them, read by a program under another locale.
TEST(IniDateTime, ReadsTextsWrittenUnderAnotherLocale) {
    const LocaleFormats ja = japaneseLocale();
    const LocaleFormats c = cLocale();
    const DateTimeParts morning{2021, 4, 22, 9, 5, 3, 0};
    // The writer only labels the failure trace. For "03/04/2021" on 22 April, 3 April and 4 March
    // have both been and 3 April is nearer; on 10 March only 4 March has been. For "04/05/21", 5
    // April 2021 is nearer than 21 May 2004, and 4 May 2021 is still to come. For "05/06/2021"
    // both 6 May and 5 June lie ahead, so the earlier one counts.
    const struct {
        const char* writer;
        const char* text;
        const LocaleFormats* reader;
        DateTime now;
        std::optional<DateTimeParts> parts;
    } cases[] = {
        {"Windows ja-JP", "2021/04/22 9:05:03", &c, kNow, morning},
        {"Linux ja_JP", "2021年04月22日 09時05分03秒", &c, kNow, morning},
        {"C.UTF-8", "04/22/21 09:05:03", &ja, kNow, morning},
        {"Windows en-US", "4/22/2021 9:05:03 AM", &ja, kNow, morning},
        {"Windows en-US, afternoon", "4/22/2021 9:05:03 PM", &c, kNow + 1,
         DateTimeParts{2021, 4, 22, 21, 5, 3, 0}},
        {"Windows en-GB", "22/04/2021 09:05:03", &ja, kNow, morning},
        {"Linux en_GB", "22/04/21 09:05:03", &ja, kNow, morning},
        {"Windows de-DE", "22.04.2021 09:05:03", &ja, kNow, morning},
        {"Windows de-DE, midnight", "22.04.2021", &c, kNow, DateTimeParts{2021, 4, 22}},
        {"ISO 8601", "2021-04-22T09:05:03", &ja, kNow, morning},
        {"ISO 8601 without seconds", "2021-04-22 09:05", &c, kNow,
         DateTimeParts{2021, 4, 22, 9, 5, 0, 0}},
        // Day and month that read both ways: the reading that has been, nearest now.
        {"3 April or 4 March", "03/04/2021 10:00:00", &ja, kNow,
         DateTimeParts{2021, 4, 3, 10, 0, 0, 0}},
        {"3 April or 4 March, in March", "03/04/2021 10:00:00", &ja,
         encodeDateTime({2021, 3, 10, 0, 0, 0, 0}), DateTimeParts{2021, 3, 4, 10, 0, 0, 0}},
        // The Japanese pattern reads this as 2004-05-21 too, taking "04" for the year.
        {"C.UTF-8, read as a Japanese date too", "04/05/21 10:00:00", &ja, kNow,
         DateTimeParts{2021, 4, 5, 10, 0, 0, 0}},
        {"only readings after now: the earliest", "05/06/2021", &ja, kNow,
         DateTimeParts{2021, 5, 6}},
        {"no pattern", "22-04-2021 09:05:03", &ja, kNow, std::nullopt},
        {"a year of three digits", "04/22/202 09:05:03", &ja, kNow, std::nullopt},
        {"a time of another kind", "2021/04/22 9.05.03", &c, kNow, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.writer);
        const auto got = parseIniDateTime(row.text, *row.reader, row.now);
        if (row.parts) {
            // Stops the whole test, not just this row, because the next line dereferences the
            // result.
            ASSERT_TRUE(got.has_value()) << row.text;
            // Compared as parts, so a failure concerns calendar fields and not an encoded number.
            // In rows that give only a date the time parts are zero.
            EXPECT_EQ(decodeDateTime(*got), *row.parts) << row.text;
        } else {
            EXPECT_EQ(got, std::nullopt) << row.text;
        }
    }
}

// Read from another locale's text, a value is written back in the reader's own pattern.
TEST(IniDateTime, WritesInTheLocalesPatternWhateverItRead) {
    // The 22 cannot be a month, so the text has one reading although the Japanese pattern does not
    // fit it.
    const auto read = parseIniDateTime("4/22/2021 9:05:03 AM", japaneseLocale(), kNow);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(iniDateTimeText(*read, japaneseLocale()), "2021/04/22 9:05:03");
    // The same value under a two-digit pattern: the century is not in the text and has to come
    // from now when it is read again.
    EXPECT_EQ(iniDateTimeText(*read, cLocale()), "04/22/21 09:05:03");
}

}  // namespace
}  // namespace mk

#include <gtest/gtest.h>

#include "core/settings/ValueText.h"

namespace mk {
namespace {

TEST(IniInteger, ReadsDecimalAndHexWithinSigned32Bits) {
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
        EXPECT_EQ(parseIniInteger(c.text), c.value) << c.text;
    }
}

TEST(IniDateTime, WritesShortDateAndLongTimeWithoutTheTimeAtMidnight) {
    const LocaleFormats ja = japaneseLocale();
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 9, 5, 3, 0}), ja), "2021/04/22 9:05:03");
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 9, 5, 3, 700}), ja),
              "2021/04/22 9:05:03");
    EXPECT_EQ(iniDateTimeText(encodeDateTime({2021, 4, 22, 0, 0, 0, 0}), ja), "2021/04/22");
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
    return LocaleFormats{.dateSeparator = ".",
                         .timeSeparator = ":",
                         .shortDate = "dd/MM/yyyy",
                         .longTime = "HH:mm:ss",
                         .amDesignator = "",
                         .pmDesignator = ""};
}

TEST(IniDateTime, ReadsBackWhatTheSameLocaleWrote) {
    const DateTime values[] = {
        0, encodeDateTime({2021, 4, 22, 9, 5, 3, 0}), encodeDateTime({2024, 2, 29, 23, 59, 59, 0}),
        encodeDateTime({2020, 1, 1, 12, 0, 0, 0}), encodeDateTime({2020, 1, 1, 0, 0, 1, 0})};
    const LocaleFormats locales[] = {japaneseLocale(), usLocale(), germanLocale()};
    for (const LocaleFormats& locale : locales) {
        for (DateTime v : values) {
            const std::string text = iniDateTimeText(v, locale);
            EXPECT_EQ(parseIniDateTime(text, locale, 2021), v) << text;
        }
    }
}

TEST(IniDateTime, ReadsTheLocalesTextsAndRefusesOthers) {
    const LocaleFormats ja = japaneseLocale();
    const LocaleFormats us = usLocale();
    const struct {
        const char* text;
        const LocaleFormats* locale;
        std::optional<DateTimeParts> parts;
    } cases[] = {
        {"2021/04/22 9:05:03", &ja, DateTimeParts{2021, 4, 22, 9, 5, 3, 0}},
        {"  2021/4/2   09:05:03 ", &ja, DateTimeParts{2021, 4, 2, 9, 5, 3, 0}},
        {"2021/04/22 9:05", &ja, std::nullopt},
        {"21/04/22", &ja, DateTimeParts{2021, 4, 22, 0, 0, 0, 0}},
        {"80/04/22", &ja, DateTimeParts{1980, 4, 22, 0, 0, 0, 0}},
        {"12/31/2020 12:00:00 AM", &us, DateTimeParts{2020, 12, 31, 0, 0, 0, 0}},
        {"12/31/2020 12:30:00 pm", &us, DateTimeParts{2020, 12, 31, 12, 30, 0, 0}},
        {"12/31/2020 1:00:00 PM", &us, DateTimeParts{2020, 12, 31, 13, 0, 0, 0}},
        {"12/31/2020 13:00:00 PM", &us, std::nullopt},
        {"2021/04/22 9:05:03", &us, std::nullopt},  // another locale's text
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
        const auto got = parseIniDateTime(c.text, *c.locale, 2021);
        if (c.parts) {
            EXPECT_EQ(got, encodeDateTime(*c.parts)) << c.text;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.text;
        }
    }
}

}  // namespace
}  // namespace mk

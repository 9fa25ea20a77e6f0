/*
 * Checks the conversion of CIM datetime texts and the building of query operands without touching
 * WMI or the machine's zone. FakeClock takes the zone's place, so each expected local time follows
 * from the text's offset and the chosen machine offset alone. Accepted and rejected texts are
 * listed in tables; operands are compared as literal text.
 */
#include <gtest/gtest.h>

#include "platform/win32/clock/WmiDate.h"

namespace mk::win {
namespace {

// A zone with a fixed offset from UTC.
class FakeClock : public ILocalZone {
public:
    // The offset is added to the instant itself, the same on each date, so no daylight saving
    // enters the results.
    DateTime localFromUnixMilliseconds(std::int64_t unixMs) override {
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs + utcOffsetMinutes * 60'000LL);
    }
    int currentUtcOffsetMinutes() override { return utcOffsetMinutes; }
    int utcOffsetMinutes = 540;
};

// The New York row shows both steps: 09:05:03 at +540 is 00:05:03 UTC, and 300 minutes earlier is
// 19:05:03 on the day before.
TEST(WmiDateToDateTime, ConvertsTheTextsOwnOffsetToLocalTime) {
    struct Case {
        const char* name;
        const char* cim;
        int machineOffset;
        DateTimeParts local;
    } const cases[] = {
        {"UTC record in Japan", "20210422000503.000000+000", 540, {2021, 4, 22, 9, 5, 3, 0}},
        {"Japanese record in Japan", "20210422090503.250000+540", 540, {2021, 4, 22, 9, 5, 3, 250}},
        {"Japanese record in New York",
         "20210422090503.000000+540",
         -300,
         {2021, 4, 21, 19, 5, 3, 0}},
        {"negative offset", "20210421190503.000000-300", 540, {2021, 4, 22, 9, 5, 3, 0}},
        {"microseconds are cut", "20210422000503.123999+000", 0, {2021, 4, 22, 0, 5, 3, 123}},
        {"short fraction", "20210422000503.5+000", 0, {2021, 4, 22, 0, 5, 3, 500}},
        {"across the year", "20201231235959.999000-060", 0, {2021, 1, 1, 0, 59, 59, 999}},
        {"leap day", "20200229120000.000000+000", 0, {2020, 2, 29, 12, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        clock.utcOffsetMinutes = c.machineOffset;
        const auto value = WmiDateToDateTime(c.cim, clock);
        // Fatal, because the next line reads the value.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(decodeDateTime(*value), c.local);
    }
}

// The last text has an allowed length, but with one offset digit missing the computed sign
// position falls on a digit, which rejects it. 29 February fails because 2021 is no leap year.
TEST(WmiDateToDateTime, RejectsTextsThatAreNotFullDatetimes) {
    FakeClock clock;
    for (const char* cim :
         {"", "20210422090503", "20210422090503.000000", "20210422090503.+540",
          "20210422090503.0000000+540", "2021042209050X.000000+540", "20210422090503,000000+540",
          "20210422090503.000000*540", "20211322090503.000000+540", "20210229090503.000000+540",
          "20210422240503.000000+540", "20210422096003.000000+540", "********090503.000000+540",
          "20210422090503.000000+54"}) {
        EXPECT_FALSE(WmiDateToDateTime(cim, clock).has_value()) << cim;
    }
}

TEST(WmiQueryOperand, CarriesLocalDigitsAndTheMachinesOffset) {
    // The 999 milliseconds must be dropped, not rounded up into second 4.
    const DateTime start = encodeDateTime({2021, 4, 22, 9, 5, 3, 999});
    EXPECT_EQ(wmiQueryOperand(start, 540), "20210422090503.0+540");
    EXPECT_EQ(wmiQueryOperand(start, -300), "20210422090503.0-300");
    EXPECT_EQ(wmiQueryOperand(start, 0), "20210422090503.0+000");
    EXPECT_EQ(wmiQueryOperand(start, 60), "20210422090503.0+060");
    EXPECT_EQ(wmiQueryOperand(encodeDateTime({2001, 1, 2, 3, 4, 5, 0}), 540),
              "20010102030405.0+540");
    EXPECT_EQ(resumeEventQuery("20210422090503.0+540"),
              "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
              "'20210422090503.0+540'");
}

}  // namespace
}  // namespace mk::win

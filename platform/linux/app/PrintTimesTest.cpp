/*
 * Runs the printing against fake sources and a fake store, then compares the text written and what
 * is left in the store. The time zone is fixed so that the expected +09:00 does not depend on the
 * machine.
 */
#include "platform/linux/app/PrintTimes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "core/testing/FakeClockSources.h"
#include "core/testing/FakeIniStore.h"

namespace mk::lnx {
namespace {

using namespace mk::testing;

class PrintTimes : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        // tzset() has to follow a change of TZ: localtime_r is not required to read the variable
        // again.
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(PrintTimes, PrintsEachKeyWithTheOffsetAndLeavesUnknownsEmpty) {
    FakeClock clock;  // 2021-04-22 09:05:03, up one hour
    FakeInstallDateSource install;
    FakeResumeEventSource resumes;
    // Later than the boot at 08:05:03, so it is expected twice: as the work start and as the last
    // resume.
    resumes.answer.time = encodeDateTime({2021, 4, 22, 8, 30, 0, 0});
    FakeLogonSessionSource logons;
    FakeIniStore ini;
    // The clock's 09:05:03 less one hour of uptime is this same start, and the stored 120 seconds
    // come out unchanged.
    ini.writeString("SystemStartTime", "Value", "2021/04/22 8:05:03");
    ini.writeString("TotalSleepingSeconds", "Value", "120");
    PrintTimesSources sources{
        {clock, install, resumes, logons, WorkHistory::Kept}, ini, japaneseLocale()};
    std::ostringstream out;
    printTimes(out, sources);
    EXPECT_EQ(out.str(),
              "boot=2021-04-22T08:05:03+09:00\n"
              "work_start=2021-04-22T08:30:00+09:00\n"
              "logon=\n"
              "last_resume=2021-04-22T08:30:00+09:00\n"
              "install=2021-04-10T05:26:40+09:00\n"
              "install_source=registry\n"
              "sleep_total_s=120\n");

    // With the install result cleared, the source has to go empty together with the time.
    install.result = {};
    std::ostringstream unknown;
    printTimes(unknown, sources);
    EXPECT_NE(unknown.str().find("install=\ninstall_source=\n"), std::string::npos);
}

TEST_F(PrintTimes, NeverWritesConfigIniEvenOneThatReadingWouldConvert) {
    FakeClock clock;
    FakeInstallDateSource install;
    FakeResumeEventSource resumes;
    FakeLogonSessionSource logons;
    FakeIniStore ini;
    ini.writeString("SystemStartTime", "Value", "2021/04/22 8:05:03");
    ini.writeString("MsgShowStyle", "Value", "1");  // the former single choice
    // The writes above prepare the store; the count starts with what printTimes() does.
    ini.writes = 0;
    PrintTimesSources sources{
        {clock, install, resumes, logons, WorkHistory::Kept}, ini, japaneseLocale()};
    std::ostringstream out;
    printTimes(out, sources);
    EXPECT_NE(out.str().find("boot=2021-04-22T08:05:03+09:00\n"), std::string::npos);
    EXPECT_EQ(ini.writes, 0);
    EXPECT_EQ(ini.readString("MsgShowStyle", "Value"), "1");
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "MsgBox"));
}

}  // namespace
}  // namespace mk::lnx

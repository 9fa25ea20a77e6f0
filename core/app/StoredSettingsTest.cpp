// Loading and saving the main window's settings through the owners' rows: every value read,
// broken values falling back to the defaults, the former notification setting converted, the
// clock kept in order, each option written under its own key.

#include "core/app/StoredSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/IniFile.h"
#include "core/settings/IniStore.h"
#include "core/settings/ScratchFolder.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/ValueText.h"
#include "core/testing/FakeIniStore.h"

namespace mk {
namespace {

using testing::FakeIniStore;
using testing::ScratchFolder;

// The tests expect this locale's texts exactly: the date with slashes and padded month and day,
// the hour without a leading zero, as in "2021/04/22 8:00:00".
const LocaleFormats kLocale = japaneseLocale();
// A fixed present keeps the results the same on every run, since the work start is judged by the
// year of this value.
const DateTime kNow = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});

struct Entry {
    const char* section;
    const char* key;
    const char* value;
};

// Marks the file as existing even when the list is empty, so an empty list stands for a file
// without keys and not for a missing file.
void fill(FakeIniStore& store, const std::vector<Entry>& entries) {
    store.exists = true;
    for (const Entry& e : entries) {
        store.set(e.section, e.key, e.value);
    }
}

// Compares field by field so that a failure names the setting. A new setting needs a line here
// too, or the loading cases pass without checking it.
void expectSettings(const StoredSettings& actual, const StoredSettings& expected) {
    EXPECT_EQ(actual.clock.systemStartTime, expected.clock.systemStartTime);
    EXPECT_EQ(actual.clock.totalSleepingSeconds, expected.clock.totalSleepingSeconds);
    EXPECT_EQ(actual.clock.sleepEndTime, expected.clock.sleepEndTime);
    EXPECT_EQ(actual.reminders.hourly, expected.reminders.hourly);
    EXPECT_EQ(actual.reminders.interval, expected.reminders.interval);
    EXPECT_EQ(actual.reminders.daily, expected.reminders.daily);
    EXPECT_EQ(actual.reminders.styles.msgBox, expected.reminders.styles.msgBox);
    EXPECT_EQ(actual.reminders.styles.balloonHint, expected.reminders.styles.balloonHint);
    EXPECT_EQ(actual.reminders.styles.voice, expected.reminders.styles.voice);
    EXPECT_EQ(actual.power.noShowDialogOnPower, expected.power.noShowDialogOnPower);
    EXPECT_EQ(actual.power.noShowInfoWindowOnResume, expected.power.noShowInfoWindowOnResume);
    EXPECT_EQ(actual.conversionWriteFailed, expected.conversionWriteFailed);
}

// --- Loading ---------------------------------------------------------------------------------

TEST(LoadSettings, ReadsEachValueAndFallsBackOnMissingOrBrokenOnes) {
    // In the full row, "0x4" reads as 4, "7" switches the daily reminder on because any number but
    // 0 is true, and a negative sleep total is kept. In the broken row, "1.0" and "0x" are not
    // whole numbers and 99999999999 does not fit in 32 bits, so those switches keep their
    // defaults.
    const struct {
        const char* name;
        std::vector<Entry> file;
        StoredSettings expected;
    } cases[] = {
        {"an empty file gives the menu's stored marks", {}, StoredSettings{}},
        {"every value read",
         {{"SystemStartTime", "Value", "2021/04/22 8:00:00"},
          {"TotalSleepingSeconds", "Value", "-5"},
          {"SleepEndTime", "Value", "2021/04/22 9:05:03"},
          {"ShowHourMsg", "Value", "1"},
          {"ShowHourMsg", "Interval", "0x4"},
          {"ShowRunedMsg", "Value", "7"},
          {"MsgShowStyle", "MsgBox", "0"},
          {"MsgShowStyle", "BalloonHint", "1"},
          {"MsgShowStyle", "Voice", "1"},
          {"NoShowDialogOnPower", "Value", "1"},
          {"NoShowInfoWindowOnResume", "Value", "1"}},
         StoredSettings{
             .clock = {.systemStartTime = encodeDateTime({2021, 4, 22, 8, 0, 0, 0}),
                       .totalSleepingSeconds = -5,
                       .sleepEndTime = kNow},
             .reminders = {.hourly = true,
                           .interval = 4,
                           .daily = true,
                           .styles = {.msgBox = false, .balloonHint = true, .voice = true}},
             .power = {.noShowDialogOnPower = true, .noShowInfoWindowOnResume = true}}},
        {"clock values written under the C.UTF-8 locale are kept",
         {{"SystemStartTime", "Value", "04/22/21 08:00:00"},
          {"TotalSleepingSeconds", "Value", "600"},
          {"SleepEndTime", "Value", "04/22/21 09:05:03"}},
         StoredSettings{.clock = {.systemStartTime = encodeDateTime({2021, 4, 22, 8, 0, 0, 0}),
                                  .totalSleepingSeconds = 600,
                                  .sleepEndTime = kNow}}},
        {"broken values keep the defaults",
         {{"SystemStartTime", "Value", "yesterday"},
          {"TotalSleepingSeconds", "Value", "lots"},
          {"SleepEndTime", "Value", "soon"},
          {"ShowHourMsg", "Value", "yes"},
          {"ShowHourMsg", "Interval", ""},
          {"ShowRunedMsg", "Value", "on"},
          {"MsgShowStyle", "MsgBox", "off"},
          {"MsgShowStyle", "BalloonHint", "1.0"},
          {"MsgShowStyle", "Voice", "0x"},
          {"NoShowDialogOnPower", "Value", "true"},
          {"NoShowInfoWindowOnResume", "Value", "99999999999"}},
         StoredSettings{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIniStore store;
        fill(store, c.file);
        expectSettings(readStoredSettings(store, kLocale, kNow), c.expected);
        // Only the conversion of the former key writes while loading, and none of these files
        // holds that key.
        EXPECT_EQ(store.writes, 0);
    }
}

TEST(LoadSettings, WithoutAFileReadsAndWritesNothing) {
    FakeIniStore store;
    // The former key is planted on purpose: if loading went on without a file, the conversion
    // would write the two switches and delete this key, and the checks below would notice.
    store.set("MsgShowStyle", "Value", "1");
    store.exists = false;
    EXPECT_FALSE(loadStoredSettings(store, kLocale, kNow).has_value());
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(store.sectionHasKey("MsgShowStyle", "Value"));
}

TEST(LoadSettings, AnIntervalOutsideTheMenuKeepsOneHour) {
    // Values outside 1 to 5 fall back to 1 and are not moved to the nearest limit: 6 gives 1, not
    // 5. "0x10" is a readable number, but it is 16 and so also out of range.
    const struct {
        const char* stored;
        int interval;
    } cases[] = {{"1", 1}, {"5", 5}, {"0", 1}, {"6", 1}, {"-1", 1}, {"0x10", 1}, {"two", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FakeIniStore store;
        fill(store, {{"ShowHourMsg", "Interval", c.stored}});
        EXPECT_EQ(readStoredSettings(store, kLocale, kNow).reminders.interval, c.interval);
    }
}

TEST(LoadSettings, ConvertsTheFormerNotificationSettingIntoTwoSwitches) {
    // "junk" counts as the box because an unreadable number reads as 0, the former value for the
    // box. In the last row the former key is still present beside the switches, which means an
    // earlier conversion did not finish, so its 1 turns the box off although the stored switch
    // says "1".
    const struct {
        const char* name;
        std::vector<Entry> file;
        bool msgBox;
    } cases[] = {
        {"box", {{"MsgShowStyle", "Value", "0"}}, true},
        {"balloon", {{"MsgShowStyle", "Value", "1"}}, false},
        {"any other number is the balloon", {{"MsgShowStyle", "Value", "2"}}, false},
        {"an unreadable value is the box", {{"MsgShowStyle", "Value", "junk"}}, true},
        {"the unfinished conversion wins over the switches",
         {{"MsgShowStyle", "MsgBox", "1"},
          {"MsgShowStyle", "BalloonHint", "0"},
          {"MsgShowStyle", "Value", "1"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIniStore store;
        fill(store, c.file);
        // The third switch has no counterpart in the former setting, so the conversion must leave
        // it as stored.
        store.set("MsgShowStyle", "Voice", "1");
        const StoredSettings s = readStoredSettings(store, kLocale, kNow);
        EXPECT_EQ(store.readString("MsgShowStyle", "MsgBox"), iniBoolText(c.msgBox));
        EXPECT_EQ(store.readString("MsgShowStyle", "BalloonHint"), iniBoolText(!c.msgBox));
        // The key is deleted only after both switches are written. If the conversion breaks off
        // earlier, the key is still there and the next load converts again.
        EXPECT_FALSE(store.sectionHasKey("MsgShowStyle", "Value"));
        EXPECT_EQ(store.readString("MsgShowStyle", "Voice"), "1");
        EXPECT_EQ(s.reminders.styles.msgBox, c.msgBox);
        EXPECT_EQ(s.reminders.styles.balloonHint, !c.msgBox);
        EXPECT_TRUE(s.reminders.styles.voice);
        EXPECT_FALSE(s.conversionWriteFailed);
    }
}

TEST(LoadSettings, ARefusedConversionKeepsTheFormerKeyAndStillFollowsIt) {
    for (const bool formerBalloon : {false, true}) {
        SCOPED_TRACE(formerBalloon ? "balloon" : "box");
        FakeIniStore store;
        // The stored switches say the opposite of the former choice, so the expected result can
        // only come from the former key and not from reading the switches.
        fill(store, {{"MsgShowStyle", "Value", formerBalloon ? "1" : "0"},
                     {"MsgShowStyle", "MsgBox", formerBalloon ? "1" : "0"},
                     {"MsgShowStyle", "BalloonHint", formerBalloon ? "0" : "1"}});
        // With writes refused, the conversion stops at its first switch and never gets to the
        // deletion, and the former choice is returned for the loader to apply over the switches it
        // read.
        store.failWrites = true;
        const StoredSettings s = readStoredSettings(store, kLocale, kNow);
        EXPECT_TRUE(s.conversionWriteFailed);
        EXPECT_TRUE(store.sectionHasKey("MsgShowStyle", "Value"));
        EXPECT_EQ(s.reminders.styles.msgBox, !formerBalloon);
        EXPECT_EQ(s.reminders.styles.balloonHint, formerBalloon);
    }
}

TEST(LoadSettings, KeepsTheWorkStartOnlyWithinOneCalendarYear) {
    // Now is 2021-04-22.
    const struct {
        const char* stored;
        bool kept;
    } cases[] = {
        {"2021/01/01 0:00:01", true},   {"2020/01/01", true},  {"2022/12/31 23:59:59", true},
        {"2019/12/31 23:59:59", false}, {"2023/01/01", false}, {"1899/12/30", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FakeIniStore store;
        fill(store, {{"SleepEndTime", "Value", c.stored}});
        const DateTime read = readStoredSettings(store, kLocale, kNow).clock.sleepEndTime;
        if (c.kept) {
            // Formatting the value again must give the stored text, which shows that nothing was
            // lost. It also shows that midnight is written as the date alone, as in "2020/01/01".
            EXPECT_EQ(iniDateTimeText(read, kLocale), c.stored);
        } else {
            // A dropped work start becomes 0, the same value as one that was never stored.
            EXPECT_EQ(read, 0);
        }
    }
}

TEST(LoadSettings, ASleepTotalWithoutItsBootTimeIsDropped) {
    // A sleep total means something only together with the boot it was counted from, so it falls
    // to 0 when that boot time is missing, unreadable or the zero date. 2147483648 is one more
    // than a signed 32-bit number can hold and is read as 0, while -2147483648 just fits.
    const struct {
        const char* name;
        std::optional<std::string> boot;
        const char* total;
        std::int64_t expected;
    } cases[] = {
        {"boot time missing", std::nullopt, "120", 0},
        {"boot time unreadable", "yesterday", "120", 0},
        {"boot time zero", "1899/12/30", "120", 0},
        {"boot time known", "2021/04/22 8:00:00", "120", 120},
        {"total beyond 32 bits", "2021/04/22 8:00:00", "2147483648", 0},
        {"lowest 32-bit total", "2021/04/22 8:00:00", "-2147483648", -2147483648LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIniStore store;
        fill(store, {{"TotalSleepingSeconds", "Value", c.total}});
        // Without a value the key is left out altogether, which is a different case from a key
        // with unreadable text.
        if (c.boot) {
            store.set("SystemStartTime", "Value", *c.boot);
        }
        EXPECT_EQ(readStoredSettings(store, kLocale, kNow).clock.totalSleepingSeconds, c.expected);
    }
}

// Reports success without forcing anything to disk. The store needs such an object, but these
// tests only look at what is read.
struct NoSync : IFileSync {
    bool syncFile(const std::string&) override { return true; }
    void syncFolder(const std::string&) override {}
};

TEST(LoadSettings, BrokenFilesLoadAsDefaults) {
    // The length has to be given because the text begins with a zero byte, where the constructor
    // without a length would stop.
    const std::string binary("\0\xFF\xFE[\0]=\x01\n\r\r\n[", 14);
    // Parentheses ask for 1,048,576 copies of the letter; braces would make a string of two
    // characters.
    const std::string hugeLine(1 << 20, 'x');
    // A heading without its closing bracket opens no section, so the "Value=1" below it must not
    // switch the hourly reminder on. Among the wrong types, 9 is beyond the longest interval,
    // 4294967296 does not fit in 32 bits and there is no month 13.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"binary garbage", binary},
        {"huge line", "[ShowHourMsg]\nValue=" + hugeLine + "\n" + hugeLine},
        {"unterminated section", "[ShowHourMsg\nValue=1\n[MsgShowStyle\nMsgBox=0\n"},
        {"wrong types",
         "[ShowHourMsg]\nValue=yes\nInterval=9\n[MsgShowStyle]\nMsgBox=true\n"
         "[TotalSleepingSeconds]\nValue=4294967296\n[SystemStartTime]\nValue=2021/13/01\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        NoSync sync;
        folder.write("Config.ini", c.text);
        // Uses the real file store instead of the fake, because the damage here lies in the layout
        // of the file, which the fake never parses.
        IniFileStore ini(folder.file("Config.ini"), sync);
        const StoredSettings s =
            readStoredSettings(ini, japaneseLocale(), encodeDateTime({2021, 4, 22, 9, 0, 0, 0}));
        // The two styles are compared with a default object and not with fixed values, so this
        // test still holds if a default changes.
        const StoredSettings defaults;
        EXPECT_EQ(s.clock.systemStartTime, 0);
        EXPECT_EQ(s.clock.totalSleepingSeconds, 0);
        EXPECT_FALSE(s.reminders.hourly);
        EXPECT_EQ(s.reminders.interval, 1);
        EXPECT_EQ(s.reminders.styles.msgBox, defaults.reminders.styles.msgBox);
        EXPECT_EQ(s.reminders.styles.balloonHint, defaults.reminders.styles.balloonHint);
        EXPECT_FALSE(s.conversionWriteFailed);
    }
}

// --- Saving ----------------------------------------------------------------------------------

// Records every write in order and refuses the n-th one (counted from 1; 0 refuses none).
class RecordingIniStore : public FakeIniStore {
public:
    // Notes the write before deciding on it, so a refused write appears in the list as well. The
    // list then shows how far a caller got and that it stopped there.
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        written.push_back(section + "/" + key + "=" + value);
        // The size is taken after the new entry is added, so the first write is number 1, and 0
        // can never match.
        if (static_cast<int>(written.size()) == refuse) {
            return false;
        }
        return FakeIniStore::writeString(section, key, value);
    }
    std::vector<std::string> written;
    int refuse = 0;
};

TEST(SaveClock, WritesBootSleepTotalAndWorkStartInOrderUntilTheFirstRefusal) {
    // The total is 2^32 + 2^31 + 5. Its low 32 bits are 2147483653, which as a signed number is
    // 2147483653 - 4294967296 = -2147483643. The 400 milliseconds of the work start do not appear
    // in the text, which ends at whole seconds.
    const KeptClock clock{
        .systemStartTime = encodeDateTime({2021, 4, 22, 8, 0, 0, 0}),
        // Only the low 32 bits are kept, as a signed number.
        .totalSleepingSeconds = (std::int64_t{1} << 32) + (std::int64_t{1} << 31) + 5,
        .sleepEndTime = encodeDateTime({2021, 4, 22, 9, 5, 3, 400}),
    };
    const std::vector<std::string> all{
        "SystemStartTime/Value=2021/04/22 8:00:00",
        "TotalSleepingSeconds/Value=-2147483643",
        "SleepEndTime/Value=2021/04/22 9:05:03",
    };
    // The refused write counts as attempted: when the second is refused, the list holds two
    // entries and the work start is never tried.
    const struct {
        const char* name;
        int refuse;
        std::size_t attempted;
    } cases[] = {
        {"all written", 0, 3},
        {"boot time refused", 1, 1},
        {"sleep total refused", 2, 2},
        {"work start refused", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingIniStore store;
        store.refuse = c.refuse;
        SettingsFile file(store, kLocale);
        EXPECT_EQ(file.writeAll(clock, kNow), c.refuse == 0);
        // Comparing with the first entries of the full list checks the order along with the
        // number.
        EXPECT_EQ(store.written, std::vector<std::string>(all.begin(), all.begin() + c.attempted));
    }
}

TEST(SaveClock, AnUnknownBootTimeIsWrittenAsTheZeroDate) {
    FakeIniStore store;
    SettingsFile file(store, kLocale);
    EXPECT_TRUE(file.writeAll(KeptClock{}, kNow));
    // The value 0 is midnight on 1899/12/30, written without a time. Reading it back gives 0
    // again, which counts as an unknown boot time.
    EXPECT_EQ(store.readString("SystemStartTime", "Value"), "1899/12/30");
    EXPECT_EQ(store.readString("TotalSleepingSeconds", "Value"), "0");
    EXPECT_EQ(store.readString("SleepEndTime", "Value"), "1899/12/30");
}

// One option set to a value and written through its row.
template <class T, class Options>
std::function<bool(SettingsFile&)> saving(T Options::*member, T value) {
    // Captures the member and the value by copy, since the function is called long after `saving`
    // has returned. The other options stay at their defaults, which does no harm because only the
    // row of this member is written.
    return [=](SettingsFile& file) {
        Options options;
        options.*member = value;
        return file.write(optionRow(member), options, kNow);
    };
}

TEST(SaveOption, WritesEachOptionUnderItsOwnKey) {
    // Switches are stored as "1" or "0" and the interval as a plain decimal number. The hourly
    // reminder and its interval share a section and differ only by key.
    const struct {
        std::function<bool(SettingsFile&)> save;
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {saving(&ReminderOptions::hourly, true), "ShowHourMsg", "Value", "1"},
        {saving(&ReminderOptions::interval, 3), "ShowHourMsg", "Interval", "3"},
        {saving(&ReminderOptions::daily, true), "ShowRunedMsg", "Value", "1"},
        {saving(&DeliveryStyles::msgBox, false), "MsgShowStyle", "MsgBox", "0"},
        {saving(&DeliveryStyles::balloonHint, true), "MsgShowStyle", "BalloonHint", "1"},
        {saving(&DeliveryStyles::voice, true), "MsgShowStyle", "Voice", "1"},
        {saving(&PowerOptions::noShowDialogOnPower, true), "NoShowDialogOnPower", "Value", "1"},
        {saving(&PowerOptions::noShowInfoWindowOnResume, false), "NoShowInfoWindowOnResume",
         "Value", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        RecordingIniStore store;
        SettingsFile file(store, kLocale);
        EXPECT_TRUE(c.save(file));
        // The whole list is compared, so writing a second key along with the right one would fail
        // too.
        EXPECT_EQ(store.written,
                  std::vector<std::string>{std::string(c.section) + "/" + c.key + "=" + c.text});
        // `refuse` is still 0, so the recording store passes the write on and the refusal comes
        // from the fake beneath it. It has to reach the caller as false.
        store.failWrites = true;
        EXPECT_FALSE(c.save(file));
    }
}

}  // namespace
}  // namespace mk

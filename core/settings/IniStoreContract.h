#pragma once
// What every settings store must do, as one typed test suite. A test program instantiates it
// with its stores: each Kind gives store() (a store on a file that does not exist yet),
// unwritableStore() (one whose writes the system refuses) and linked() (see LinkedStore).

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/settings/IniStore.h"

namespace mk {

// A settings file that the user made a symbolic link to a file in another folder, which holds
// the line "Kept=1" in the section "Kept". Kinds without links (the fake, or a system that
// refuses to make one) give nothing.
struct LinkedStore {
    IIniStore& link;
    IIniStore& target;  // a store on the link's target itself
    std::function<bool()> isStillALink;
};

template <typename Kind>
class IniStoreContract : public ::testing::Test {
protected:
    Kind kind;
};

TYPED_TEST_SUITE_P(IniStoreContract);

TYPED_TEST_P(IniStoreContract, WithoutFileNothingIsReadAndDeletingCreatesNothing) {
    IIniStore& ini = this->kind.store();
    EXPECT_FALSE(ini.fileExists());
    EXPECT_EQ(ini.readString("ShowHourMsg", "Value"), std::nullopt);
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "Value"));
    EXPECT_TRUE(ini.deleteKey("MsgShowStyle", "Value"));
    EXPECT_FALSE(ini.fileExists());
}

TYPED_TEST_P(IniStoreContract, WritesAreReadBackAndOverwriteOnlyTheirKey) {
    IIniStore& ini = this->kind.store();
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
    EXPECT_TRUE(ini.fileExists());
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "3"));
    ASSERT_TRUE(ini.writeString("SleepEndTime", "Value", "2021/04/22 9:05:03"));
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "0"));
    EXPECT_EQ(ini.readString("ShowHourMsg", "Value"), "0");
    EXPECT_EQ(ini.readString("ShowHourMsg", "Interval"), "3");
    EXPECT_EQ(ini.readString("SleepEndTime", "Value"), "2021/04/22 9:05:03");
    EXPECT_EQ(ini.readString("SleepEndTime", "Interval"), std::nullopt);
    EXPECT_TRUE(ini.sectionHasKey("ShowHourMsg", "Interval"));
    EXPECT_FALSE(ini.sectionHasKey("ShowHourMsg", "Voice"));
}

TYPED_TEST_P(IniStoreContract, DeletingAKeyKeepsItsNeighbours) {
    IIniStore& ini = this->kind.store();
    ASSERT_TRUE(ini.writeString("MsgShowStyle", "Value", "1"));
    ASSERT_TRUE(ini.writeString("MsgShowStyle", "Voice", "1"));
    ASSERT_TRUE(ini.deleteKey("MsgShowStyle", "Value"));
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "Value"));
    EXPECT_EQ(ini.readString("MsgShowStyle", "Value"), std::nullopt);
    EXPECT_EQ(ini.readString("MsgShowStyle", "Voice"), "1");
    EXPECT_TRUE(ini.deleteKey("MsgShowStyle", "Value"));  // already gone
}

TYPED_TEST_P(IniStoreContract, NamesIgnoreCase) {
    IIniStore& ini = this->kind.store();
    ASSERT_TRUE(ini.writeString("MsgShowStyle", "MsgBox", "1"));
    EXPECT_EQ(ini.readString("msgshowstyle", "MSGBOX"), "1");
    ASSERT_TRUE(ini.writeString("MSGSHOWSTYLE", "msgbox", "0"));
    EXPECT_EQ(ini.readString("MsgShowStyle", "MsgBox"), "0");
    EXPECT_TRUE(ini.sectionHasKey("msgShowStyle", "msgBox"));
    ASSERT_TRUE(ini.deleteKey("MSGSHOWSTYLE", "MSGBOX"));
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "MsgBox"));
}

TYPED_TEST_P(IniStoreContract, KeepsEmptyAndJapaneseValues) {
    IIniStore& ini = this->kind.store();
    ASSERT_TRUE(ini.writeString("A", "Empty", ""));
    ASSERT_TRUE(ini.writeString("A", "Text", "午後 3:04:05"));
    EXPECT_EQ(ini.readString("A", "Empty"), "");
    EXPECT_TRUE(ini.sectionHasKey("A", "Empty"));
    EXPECT_EQ(ini.readString("A", "Text"), "午後 3:04:05");
}

TYPED_TEST_P(IniStoreContract, ARefusedWriteReportsFailureAndChangesNothing) {
    IIniStore& ini = this->kind.unwritableStore();
    EXPECT_FALSE(ini.writeString("ShowHourMsg", "Value", "1"));
    EXPECT_EQ(ini.readString("ShowHourMsg", "Value"), std::nullopt);
    EXPECT_FALSE(ini.fileExists());
    EXPECT_FALSE(ini.path().empty());
}

TYPED_TEST_P(IniStoreContract, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    const std::optional<LinkedStore> linked = this->kind.linked();
    if (!linked) {
        GTEST_SKIP() << "no symbolic link here";
    }
    ASSERT_TRUE(linked->link.fileExists());
    ASSERT_TRUE(linked->link.writeString("ShowHourMsg", "Value", "1"));
    ASSERT_TRUE(linked->link.writeString("MsgShowStyle", "Value", "0"));
    ASSERT_TRUE(linked->link.deleteKey("MsgShowStyle", "Value"));
    EXPECT_TRUE(linked->isStillALink());
    EXPECT_EQ(linked->target.readString("Kept", "Kept"), "1");
    EXPECT_EQ(linked->target.readString("ShowHourMsg", "Value"), "1");
    EXPECT_FALSE(linked->target.sectionHasKey("MsgShowStyle", "Value"));
    EXPECT_EQ(linked->link.readString("ShowHourMsg", "Value"), "1");
}

REGISTER_TYPED_TEST_SUITE_P(IniStoreContract, WithoutFileNothingIsReadAndDeletingCreatesNothing,
                            WritesAreReadBackAndOverwriteOnlyTheirKey,
                            DeletingAKeyKeepsItsNeighbours, NamesIgnoreCase,
                            KeepsEmptyAndJapaneseValues,
                            ARefusedWriteReportsFailureAndChangesNothing,
                            ASymbolicLinkIsWrittenThroughAndStaysALink);

}  // namespace mk

#pragma once
// What every settings store must do, as one typed test suite. A test program instantiates it
// with its stores: each Kind gives store() (a store on a file that does not exist yet) and
// unwritableStore() (one whose writes the system refuses).

#include <gtest/gtest.h>

#include "core/settings/IniStore.h"

namespace mk {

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

REGISTER_TYPED_TEST_SUITE_P(IniStoreContract, WithoutFileNothingIsReadAndDeletingCreatesNothing,
                            WritesAreReadBackAndOverwriteOnlyTheirKey,
                            DeletingAKeyKeepsItsNeighbours, NamesIgnoreCase,
                            KeepsEmptyAndJapaneseValues,
                            ARefusedWriteReportsFailureAndChangesNothing);

}  // namespace mk

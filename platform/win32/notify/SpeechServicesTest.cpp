#include <gtest/gtest.h>

#include "platform/win32/Services.h"

namespace mk {
namespace {

TEST(WindowsSpeechLoader, LoadsByPathAndFindsOnlyExportedNames) {
    auto loader = win::makeSpeechLibraryLoader();
    EXPECT_EQ(loader->load("C:\\no such folder\\f1\\AquesTalkDa.dll"), 0u);
    const std::uintptr_t module = loader->load("kernel32.dll");
    ASSERT_NE(module, 0u);
    EXPECT_NE(loader->lookup(module, "GetTickCount"), nullptr);
    EXPECT_EQ(loader->lookup(module, "AquesTalkDa_Create"), nullptr);
    loader->unload(module);
}

TEST(WindowsCodePage, ConvertsToTheAnsiCodePage) {
    auto codePage = win::makeCodePage();
    EXPECT_EQ(codePage->toAnsi(""), "");
    EXPECT_EQ(codePage->toAnsi("<NUMK VAL=3>"), "<NUMK VAL=3>");
    if (GetACP() == 932) {
        EXPECT_EQ(codePage->toAnsi("ぴー、"), "\x82\xD2\x81\x5B\x81\x41");
    }
}

}  // namespace
}  // namespace mk

/*
 * Checks the error text and the scoped GDI selection against the live system. Windows supplies the
 * message text, so only its shape is asserted, and the selected pen is read back from a memory
 * device context.
 */
#include "platform/win32/common/Handles.h"

#include <gtest/gtest.h>

namespace mk::win {
namespace {

TEST(ErrorText, FallsBackFromTheGivenTableToTheSystemsAndThenToHex) {
    const std::string fileNotFound = errorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fileNotFound.empty());
    // rfind with position 0 looks at the start only, so a result of 0 would mean the hex fallback
    // was used.
    EXPECT_NE(fileNotFound.rfind("0x", 0), 0u) << fileNotFound;
    EXPECT_NE(fileNotFound.back(), '\n') << "the trailing line break is trimmed";
    EXPECT_NE(fileNotFound.back(), ' ');

    // A module whose table lacks the code leaves it to the system's.
    EXPECT_EQ(errorText(ERROR_FILE_NOT_FOUND, GetModuleHandleW(nullptr)), fileNotFound);

    // A code no table knows (customer bit set).
    EXPECT_EQ(errorText(0x2000ABCDu), "0x2000ABCD");
    EXPECT_EQ(errorText(0x2000ABCDu, GetModuleHandleW(nullptr)), "0x2000ABCD");
}

TEST(SelectedObject, PutsBackTheObjectItReplacedEvenAfterAnotherSelection) {
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_PEN);
    const UniquePen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    const UniquePen blue(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    {
        const SelectedObject pen(dc.get(), red.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), red.get());
        // The second selection must not replace the remembered object: leaving the scope has to
        // restore the original pen, not red.
        pen.select(blue.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), blue.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), original);
}

}  // namespace
}  // namespace mk::win

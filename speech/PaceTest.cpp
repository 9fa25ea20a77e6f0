/*
 * Checks both conversions at normal pace, at the speed limits and beyond them.
 */
#include "speech/Pace.h"

#include <gtest/gtest.h>

namespace mk::speech {
namespace {

TEST(PaceTest, SpeedMapsToEachEnginesUnitWithinItsRange) {
    struct Case {
        int speed;
        int wordsPerMinute;
        int sapi;
    };
    // 300 would be 525 words per minute but stops at 450; 50 gives 87.5, which integer division
    // cuts to 87.
    for (const Case c : {Case{100, 175, 0}, Case{200, 350, 6}, Case{300, 450, 10}, Case{50, 87, -6},
                         Case{0, 87, -6}, Case{-100, 87, -6}, Case{100000, 450, 10}}) {
        EXPECT_EQ(espeakWordsPerMinute(c.speed), c.wordsPerMinute) << c.speed;
        EXPECT_EQ(sapiRate(c.speed), c.sapi) << c.speed;
    }
}

}  // namespace
}  // namespace mk::speech

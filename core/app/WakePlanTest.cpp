/*
 * Checks the wake planning with fixed instants and no real clock or timer. Two of the tests fill a
 * WakeInputs from each table row, call nextWake and compare the delay it returns; the third calls
 * nextSecondTurn directly. The first keeps what was visible at the last tick equal to what is
 * visible now, so only turns, due instants and clock jumps decide. The second varies exactly that
 * visibility and has nothing due.
 */
#include "core/app/WakePlan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mk {
namespace {

// Instants in milliseconds on an arbitrary wall clock; the boot at 1'000'250 turns its seconds
// at ...250, the work start at 2'000'700 at ...700, the install at 500'150 at ...150.
constexpr std::int64_t kBoot = 1'000'250;
// From kTick this origin next turns at 5'000'700, 602 ms on with the 2 ms margin, so the boot's
// turn at 5'000'250 comes first whenever both are in sight.
constexpr std::int64_t kWork = 2'000'700;
constexpr std::int64_t kInstall = 500'150;
constexpr std::int64_t kTick = 5'000'100;  // the last tick

TEST(WakePlan, WakesForWhatCanBeSeenOrIsDueElseSleepsLong) {
    const struct {
        const char* name;
        // Rows where this differs from kTick stand for a timer that fired late or a clock that
        // moved. The plan is still measured from kTick: due at kTick and asked 10 ms later, the
        // retry at kTick + 500 leaves 490.
        std::int64_t nowMs;
        bool windowShown;
        TipState tip;
        bool install;  // the panel with the install age is shown
        std::optional<std::int64_t> dueMs;
        // A turn or a later due instant includes the 2 ms margin: the boot's turn is 150 ms after
        // kTick, hence 152. The longest sleep and the retry carry no margin.
        std::int64_t delayMs;
    } cases[] = {
        {"shown: the boot's seconds turn first", kTick, true, TipState::Closed, false, {}, 152},
        {"shown with the panel: the install's turn", kTick, true, TipState::Closed, true, {}, 52},
        {"hidden: the install is not seen", kTick, false, TipState::Shown, true, {}, 152},
        {"hidden, tip shown: the tip's turns", kTick, false, TipState::Shown, false, {}, 152},
        {"hidden, tip unknown: as if shown", kTick, false, TipState::Unknown, false, {}, 152},
        {"hidden, tip closed, nothing due",
         kTick,
         false,
         TipState::Closed,
         false,
         {},
         kLongestSleepMs},
        {"hidden, tip closed, a notice in 20 s", kTick, false, TipState::Closed, false,
         kTick + 20'000, 20'002},
        {"a notice due beyond the longest sleep", kTick, false, TipState::Closed, false,
         kTick + 3'600'000, kLongestSleepMs},
        {"a notice due before the next turn", kTick, true, TipState::Closed, false, kTick + 50, 52},
        {"due but not taken by the last tick", kTick + 10, false, TipState::Closed, false, kTick,
         490},
        {"a turn missed while asleep: at once",
         kTick + 5'000,
         true,
         TipState::Closed,
         false,
         {},
         0},
        {"late after a long sleep", kTick + 70'000, false, TipState::Closed, false, {}, 0},
        {"the clock set back since the last tick: at once", kTick - 3'600'000, true,
         TipState::Closed, false, kTick + 20'000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both AtLastTick fields copy the current state, otherwise a shown window would count as
        // just come into sight and give 0. An install origin of 0 is skipped as unknown.
        const WakeInputs in{.nowMs = c.nowMs,
                            .lastTickMs = kTick,
                            .windowShown = c.windowShown,
                            .tip = c.tip,
                            .windowShownAtLastTick = c.windowShown,
                            .tipAtLastTick = c.tip,
                            .windowOrigins = {kBoot, kWork, c.install ? kInstall : 0},
                            .tipOrigins = {kBoot, kWork},
                            .dueMs = c.dueMs};
        EXPECT_EQ(nextWake(in).delayMs, c.delayMs);
    }
}

// Texts that come into sight are as old as the last tick that could see them, and texts built
// before the determination lack what it found: one tick at once.
TEST(WakePlan, WhatComesIntoSightIsBroughtUpToDateAtOnce) {
    const struct {
        const char* name;
        bool shownBefore;
        TipState tipBefore;
        bool shown;
        TipState tip;
        std::int64_t afterTickMs;  // when the next tick comes, from the last
        // Left out by every row but the first, where nothing is visible and this flag alone forces
        // the tick.
        bool behind = false;
    } cases[] = {
        {"determined, shown provisional", false, TipState::Closed, false, TipState::Closed, 0,
         true},
        {"the window comes back", false, TipState::Closed, true, TipState::Closed, 0},
        {"the window comes back, the tip unknown", false, TipState::Unknown, true,
         TipState::Unknown, 0},
        {"the tip opens", false, TipState::Closed, false, TipState::Shown, 0},
        {"the tip opens after the window went", true, TipState::Closed, false, TipState::Shown,
         152},
        {"the tip closes", false, TipState::Shown, false, TipState::Closed, kLongestSleepMs},
        {"the window goes to the tray", true, TipState::Closed, false, TipState::Closed,
         kLongestSleepMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking 100 ms after the tick separates the two outcomes: texts already current wait for
        // the turn at 152, which leaves 52, while stale ones give 0.
        const WakeInputs in{.nowMs = kTick + 100,
                            .lastTickMs = kTick,
                            .windowShown = c.shown,
                            .tip = c.tip,
                            .textsBehind = c.behind,
                            .windowShownAtLastTick = c.shownBefore,
                            .tipAtLastTick = c.tipBefore,
                            .windowOrigins = {kBoot, kWork, 0},
                            .tipOrigins = {kBoot, kWork}};
        EXPECT_EQ(nextWake(in).delayMs, std::max<std::int64_t>(c.afterTickMs - 100, 0));
    }
}

// The last row needs division that rounds down: (1'200 - 5'000) / 1000 becomes -4, and one more
// step gives 5'000 - 3'000 = 2'000. Rounding toward zero would give 3'000 and miss a turn.
TEST(WakePlan, TheSecondsTurnAtTheOriginsGrid) {
    const struct {
        std::int64_t origin;
        std::int64_t after;
        std::int64_t turn;
    } cases[] = {
        {1'250, 1'250, 2'250},  // at a turn: the next one
        {1'250, 1'249, 1'250},  // just before
        {1'250, 99'999, 100'250},
        {5'000, 1'200, 2'000},  // a wall clock before the origin keeps the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextSecondTurn(c.origin, c.after), c.turn) << c.origin << " after " << c.after;
    }
}

}  // namespace
}  // namespace mk

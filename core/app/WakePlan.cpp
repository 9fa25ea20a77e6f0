#include "core/app/WakePlan.h"

#include <algorithm>

namespace mk {

namespace {

// A timer may fire up to a millisecond before its instant on the wall clock's scale.
constexpr std::int64_t kAfterTurnMs = 2;
// A due instant that the last tick did not take waits this long, as the fixed tick did: the
// program never spins on an instant no tick consumes.
constexpr std::int64_t kRetryMs = 500;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::int64_t nextSecondTurn(std::int64_t originMs, std::int64_t afterMs) {
    return originMs + (floorDiv(afterMs - originMs, 1000) + 1) * 1000;
}

Wake nextWake(const WakeInputs& in) {
    // The wall clock went back since the last tick: what it planned is measured on the old
    // clock. A tick brings the noted times in line first.
    if (in.nowMs < in.lastTickMs) {
        return {.atMs = in.nowMs, .delayMs = 0};
    }
    // The window came back, or the tip opened, since the last tick: their texts are as old as
    // the last tick that could see them.
    const bool tipSeen = !in.windowShown && in.tip != TipState::Closed;
    const bool tipKept = in.windowShownAtLastTick || in.tipAtLastTick != TipState::Closed;
    if (in.textsBehind || (in.windowShown && !in.windowShownAtLastTick) || (tipSeen && !tipKept)) {
        return {.atMs = in.lastTickMs, .delayMs = 0};
    }
    std::int64_t wake = in.lastTickMs + kLongestSleepMs;
    const auto meetTurns = [&](const auto& origins) {
        for (const std::int64_t origin : origins) {
            if (origin > 0) {
                wake = std::min(wake, nextSecondTurn(origin, in.lastTickMs) + kAfterTurnMs);
            }
        }
    };
    if (in.windowShown) {
        meetTurns(in.windowOrigins);
    } else if (in.tip != TipState::Closed) {
        meetTurns(in.tipOrigins);
    }
    if (in.dueMs) {
        wake = std::min(
            wake, *in.dueMs > in.lastTickMs ? *in.dueMs + kAfterTurnMs : in.lastTickMs + kRetryMs);
    }
    return {.atMs = wake, .delayMs = std::clamp<std::int64_t>(wake - in.nowMs, 0, kLongestSleepMs)};
}

}  // namespace mk

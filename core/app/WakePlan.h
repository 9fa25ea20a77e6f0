#pragma once
// When the program must next wake: a pure decision over plain values. The platform arms one
// single-shot timer for the delay it gives; nothing else wakes the program on its own.

#include <array>
#include <cstdint>
#include <optional>

namespace mk {

// Whether the tray icon's tip is up, where the platform says so.
enum class TipState {
    Unknown,  // the platform cannot tell: the tip may be up at any time
    Shown,
    Closed,
};

// The longest the program sleeps: a wall clock set back while it sleeps is noticed, and the
// instants below brought in line with it, by the next wake at the latest.
inline constexpr std::int64_t kLongestSleepMs = 60'000;

// Every instant in milliseconds of the wall clock, as toMilliseconds counts them.
struct WakeInputs {
    std::int64_t nowMs = 0;
    std::int64_t lastTickMs = 0;  // the last tick: what it showed is up to date
    bool windowShown = false;     // the window's texts can be seen
    TipState tip = TipState::Unknown;
    // The texts were built from less than is known now (the provisional boot, before the
    // determination): the next tick shows them whole.
    bool textsBehind = false;
    // What could be seen at the last tick, and was brought up to date by it.
    bool windowShownAtLastTick = false;
    TipState tipAtLastTick = TipState::Unknown;
    // The origins of the elapsed times shown (boot, work start, install): each shown count of
    // seconds turns over at origin + k s. 0 for none.
    std::array<std::int64_t, 3> windowOrigins{};
    std::array<std::int64_t, 2> tipOrigins{};
    // The earliest instant something is due whatever is seen: a notice, the end of the
    // start-up wait.
    std::optional<std::int64_t> dueMs;
};

// The next tick: the instant it is for, which names the plan (later wakes for the same instant
// keep the timer armed as it is), and the milliseconds from now to it, 0 for at once. A turn
// of the seconds is met a little after it, so that a timer firing early still finds it turned.
struct Wake {
    std::int64_t atMs = 0;
    std::int64_t delayMs = 0;
};
Wake nextWake(const WakeInputs& in);

// The first instant after `afterMs` at which the whole seconds counted from `originMs` change.
std::int64_t nextSecondTurn(std::int64_t originMs, std::int64_t afterMs);

}  // namespace mk

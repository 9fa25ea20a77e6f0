// Measures one full tick of the display: ShowElapsedTime with the determined boot time and the
// notification check, on the fake platform. Not a test; run it through scripts/bench-tick.sh.
//
// Usage: tick_bench [ticks]   (default 200000)

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/app/testing/FakePlatform.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

int main(int argc, char** argv) {
    const long ticks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200'000;
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: tick_bench [ticks]\n");
        return 2;
    }

    mk::testing::FakePlatform fp;
    auto form = fp.createForm();
    form->Timer1.tick();     // the first tick determines the start times
    form->BtnExpandClick();  // the panel shown: every label and the whole layout each tick
    form->MenuShowHourMsgClick();
    form->MenuShowRunedMsgClick();

    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < ticks; ++i) {
        fp.clock.advanceMs(500);
        form->Timer1.tick();
    }
    CALLGRIND_TOGGLE_COLLECT;
    const auto elapsed = std::chrono::steady_clock::now() - start;

    const double us = std::chrono::duration<double, std::micro>(elapsed).count();
    std::printf("ticks: %ld\nmicroseconds per tick: %.3f\n", ticks,
                us / static_cast<double>(ticks));
    std::printf("notices given: %zu\n", fp.dialogs.boxes.size());
    return 0;
}

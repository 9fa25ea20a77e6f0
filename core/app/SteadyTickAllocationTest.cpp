// A steady tick allocates nothing: its texts are built in buffers the form keeps. This program
// replaces the global allocation functions to count them, so it holds no other test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"

namespace {
long allocations = 0;
}  // namespace

// The replacements below pair malloc with free on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace mk {
namespace {

// Two hours and ten minutes after the boot, with both reminders on: one warm-up minute lets
// every buffer reach the length of the texts, then twenty minutes of ticks (the digits keep
// their count) must not allocate.
TEST(SteadyTick, AllocatesNothingOnceTheBuffersHaveGrown) {
    const struct {
        const char* name;
        bool panelShown;
        WindowState state;
    } cases[] = {
        {"panel shown", true, WindowState::Normal},
        {"panel collapsed", false, WindowState::Normal},
        {"minimised", false, WindowState::Minimized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakePlatform fp;
        fp.clock.uptimeMs = (2 * 60 + 10) * 60'000;
        auto form = fp.createForm();
        form->MenuShowHourMsgClick();
        form->MenuShowRunedMsgClick();
        if (c.panelShown) {
            form->BtnExpandClick();
        }
        form->Window.setWindowState(c.state);
        for (int i = 0; i < 2 * 60; ++i) {
            fp.clock.advanceMs(500);
            form->Timer1.tick();
        }
        const long before = allocations;
        for (int i = 0; i < 2 * 60 * 20; ++i) {
            fp.clock.advanceMs(500);
            form->Timer1.tick();
        }
        EXPECT_EQ(allocations - before, 0);
        EXPECT_NE(form->TrayIcon1.hint().find("2時間30分"), std::string::npos);
    }
}

}  // namespace
}  // namespace mk

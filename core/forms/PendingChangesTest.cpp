#include "core/forms/PendingChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mk {
namespace {

// What a view would apply, as "name:prop".
std::vector<std::string> applied(PendingChanges& pending,
                                 const std::function<void(Control&, Prop)>& alsoDo = {}) {
    std::vector<std::string> out;
    pending.applyAll([&](Control& c, Prop p) {
        out.push_back(c.name() + ":" + std::to_string(static_cast<int>(p)));
        if (alsoDo) {
            alsoDo(c, p);
        }
    });
    return out;
}

std::string entry(const Control& c, Prop p) {
    return c.name() + ":" + std::to_string(static_cast<int>(p));
}

// A control changed many times in a tick is applied once per property, its font before its
// caption before its bounds, and the controls in the order they first changed.
TEST(PendingChanges, EachChangeIsAppliedOnceInADependableOrder) {
    Button a("A", nullptr, {}, "");
    Button b("B", nullptr, {}, "");
    PendingChanges pending;
    pending.mark(b, Prop::Bounds);
    pending.mark(a, Prop::Caption);
    pending.mark(b, Prop::Caption);
    pending.mark(b, Prop::Font);
    pending.mark(b, Prop::Caption);
    EXPECT_EQ(applied(pending),
              (std::vector<std::string>{entry(b, Prop::Font), entry(b, Prop::Caption),
                                        entry(b, Prop::Bounds), entry(a, Prop::Caption)}));
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(applied(pending).empty());
}

// A change made while applying (a view that moves a model) is kept for the next apply, not lost
// and not applied into the list being walked.
TEST(PendingChanges, AChangeMadeWhileApplyingWaitsForTheNextApply) {
    Button a("A", nullptr, {}, "");
    PendingChanges pending;
    pending.mark(a, Prop::Caption);
    const auto first = applied(pending, [&](Control& c, Prop) { pending.mark(c, Prop::Bounds); });
    EXPECT_EQ(first, (std::vector<std::string>{entry(a, Prop::Caption)}));
    EXPECT_FALSE(pending.empty());
    EXPECT_EQ(applied(pending), (std::vector<std::string>{entry(a, Prop::Bounds)}));
}

}  // namespace
}  // namespace mk

/*
 * Checks the radio, click and lookup rules of menu items, then when labels measure their text and
 * when controls report a change. No window is needed: a counting fake replaces the platform's text
 * measuring, and plain lambdas record what handlers and observers receive.
 */
#include <gtest/gtest.h>

#include "core/forms/Controls.h"
#include "core/forms/Menu.h"
#include "core/testing/FakeForms.h"

namespace mk {
namespace {

TEST(MenuItem, RadioItemUnchecksItsGroupInTheSameSubmenuOnly) {
    MenuItem root("root", "");
    MenuItem& sub = root.add(std::make_unique<MenuItem>("sub", "sub"));
    MenuItem* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = &sub.add(std::make_unique<MenuItem>("", std::to_string(i)));
        items[i]->radioItem = true;
        items[i]->groupIndex = 1;
    }
    // Two checked items that must survive: this one shares the submenu but not the group number,
    // and the one under the root shares the number but not the submenu.
    MenuItem& otherGroup = sub.add(std::make_unique<MenuItem>("", "x"));
    otherGroup.radioItem = true;
    otherGroup.groupIndex = 2;
    otherGroup.setChecked(true);
    MenuItem& outside = root.add(std::make_unique<MenuItem>("", "y"));
    outside.radioItem = true;
    outside.groupIndex = 1;
    outside.setChecked(true);

    items[0]->setChecked(true);
    items[2]->setChecked(true);
    EXPECT_FALSE(items[0]->checked());
    EXPECT_TRUE(items[2]->checked());
    EXPECT_TRUE(otherGroup.checked());
    EXPECT_TRUE(outside.checked());
}

TEST(MenuItem, AutoCheckFlipsBeforeTheHandlerRuns) {
    MenuItem item("a", "a", 5);
    item.autoCheck = true;
    bool seen = false;
    // Records the state at the moment of the call, so a flip made after the handler would show up
    // as the opposite value on both clicks.
    item.onClick = [&](MenuItem& m) { seen = m.checked(); };
    item.click();
    EXPECT_TRUE(seen);
    item.click();
    EXPECT_FALSE(seen);
}

TEST(MenuItem, FindsItemsByCommand) {
    MenuItem root("root", "");
    MenuItem& sub = root.add(std::make_unique<MenuItem>("sub", "sub"));
    MenuItem& leaf = sub.add(std::make_unique<MenuItem>("leaf", "leaf", 42));
    EXPECT_EQ(root.findCommand(42), &leaf);
    // The root and the submenu both carry command 0, yet looking up 0 finds neither.
    EXPECT_EQ(root.findCommand(0), nullptr);
    EXPECT_EQ(root.findCommand(7), nullptr);
}

// Measuring belongs to layout: a setter only marks the size out of date, so a tick that sets a
// caption makes no call into the platform; the layout's adjustSize measures once per change.
TEST(Label, AutoSizeFollowsCaptionAndFontWhenTheLayoutMeasures) {
    // Counts the calls and leaves the sizes to the fake it derives from.
    struct CountingMetrics : testing::FakeTextMetrics {
        TextSize measure(const std::string& text, const FontSpec& font) override {
            ++calls;
            return FakeTextMetrics::measure(text, font);
        }
        int calls = 0;
    } metrics;
    Label label("l", nullptr, {8, 0, 1, 1}, "", &metrics, LabelSize::ToCaption, LabelWrap::None);
    label.setFont({.family = "x", .pixelSize = 20, .bold = false, .color = 0});
    label.setCaption("ab\r\nあ");
    EXPECT_EQ(metrics.calls, 0) << "not measured inside the setters";
    EXPECT_EQ(label.width(), 1);
    label.adjustSize();
    label.adjustSize();
    EXPECT_EQ(metrics.calls, 1) << "measured once per change";
    // Two lines at pixel size 20 give a height of 40, and the left and top stay put. At size 10
    // both dimensions halve.
    EXPECT_EQ(label.bounds(), (Rect{8, 0, 20, 40}));
    label.setFont({.family = "x", .pixelSize = 10, .bold = false, .color = 0});
    label.adjustSize();
    EXPECT_EQ(label.bounds(), (Rect{8, 0, 10, 20}));
    Label fixed("f", nullptr, {8, 0, 5, 5}, "", &metrics, LabelSize::Fixed, LabelWrap::Words);
    fixed.setCaption("long text");
    fixed.adjustSize();
    EXPECT_EQ(fixed.width(), 5);
    // One call for each of the two font sizes; the fixed label added none, even though its caption
    // changed.
    EXPECT_EQ(metrics.calls, 2);
}

TEST(Control, NotifiesOnlyRealChanges) {
    Button b("b", nullptr, {0, 0, 10, 10}, "x");
    int notified = 0;
    b.setObserver([&](Control&, Prop) { ++notified; });
    // These three repeat the values the button already has, so the count must stay at 0 before the
    // real changes bring it to 3.
    b.setCaption("x");
    b.setEnabled(true);
    b.setLeft(0);
    EXPECT_EQ(notified, 0);
    b.setCaption("y");
    b.setEnabled(false);
    b.setTop(3);
    EXPECT_EQ(notified, 3);
}

}  // namespace
}  // namespace mk

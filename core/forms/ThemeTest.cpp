/*
 * Pins the colours of both looks, first for single model colours and then for whole controls.
 * Expected dark values are mostly written out as numbers, and values left to the desktop are built
 * with desktopColor, so a change to a theme's table has to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/forms/Controls.h"
#include "core/forms/Theme.h"

namespace mk {
namespace {

// Literals, not reads of the theme, since comparing the theme with itself would prove nothing.
constexpr Color kDarkFace = 0x3A2D26;
constexpr Color kDarkText = 0xF0EAE6;

TEST(Theme, ResolvesEveryModelColourToTheColourDrawnInEachLook) {
    struct Case {
        const char* name;
        Color model;
        Color dark;     // the Linux program's
        Color windows;  // the Windows program's, as it has always been drawn
    };
    // The colour 0xFF000001 matches no named role and so reaches the resolver's fallback, where
    // the looks differ: the dark one gives its face colour, the Windows one passes the colour to
    // the desktop. The plain colours come out the same in both.
    const Case cases[] = {
        {"face", colors::BtnFace, kDarkFace, kDarkFace},
        {"window text", colors::WindowText, kDarkText, kDarkText},
        {"grey text", colors::GrayText, 0x8C8278, desktopColor(colors::GrayText)},
        {"engraving's shadow", colors::BtnShadow, 0x1E1612, desktopColor(colors::BtnShadow)},
        {"engraving's highlight", colors::BtnHighlight, 0x69554A,
         desktopColor(colors::BtnHighlight)},
        {"a system colour without a role", 0xFF000001, kDarkFace, desktopColor(0xFF000001)},
        {"plain teal", colors::Teal, colors::Teal, colors::Teal},
        {"plain black", colors::Black, colors::Black, colors::Black},
        {"plain white", colors::White, colors::White, colors::White},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveColor(kDarkTheme, c.model), c.dark) << c.name;
        EXPECT_EQ(resolveColor(kWindowsTheme, c.model), c.windows) << c.name;
        // A view may resolve a resolved colour again (a brush of a control's background).
        EXPECT_EQ(resolveColor(kWindowsTheme, c.windows), c.windows) << c.name;
        // The dark results are plain colours, which resolve to themselves.
        EXPECT_EQ(resolveColor(kDarkTheme, c.dark), c.dark) << c.name;
    }
}

TEST(Theme, GivesEachKindOfControlItsColoursInEachLook) {
    GroupBox group("Group", nullptr, {}, "power");
    group.setColor(colors::Teal);
    // A system colour here makes the caption follow the look's caption roles; a plain one would
    // bypass them.
    group.setFontColor(colors::WindowText);
    Button button("Button", &group, {}, "ok");
    Label onForm("OnForm", nullptr, {}, "", nullptr, LabelSize::Fixed, LabelWrap::None);
    // A plain colour, so it must come out unchanged in both looks, unlike the window text of the
    // label in the group.
    onForm.setFontColor(colors::Lime);
    Label inGroup("InGroup", &group, {}, "", nullptr, LabelSize::Fixed, LabelWrap::None);
    inGroup.setFontColor(colors::WindowText);
    const Color desktopText = desktopColor(colors::WindowText);
    const Color desktopGrey = desktopColor(colors::GrayText);

    struct Case {
        const char* name;
        // Looks and controls are held by reference, so the controls above must outlive the table.
        const Theme& look;
        const Control& control;
        ControlColors colors;
    };
    // Under the Windows look the group and the label inside it share the window text colour but
    // are drawn differently: the group's caption takes the desktop's text, while the label
    // resolves to the look's own 0xF0EAE6. The label's teal background comes from its parent.
    const Case cases[] = {
        {"dark button", kDarkTheme, button, {0x50443A, kDarkText, 0x8C8278}},
        // The power group's caption keeps its colour while the buttons wait.
        {"dark group box", kDarkTheme, group, {colors::Teal, kDarkText, kDarkText}},
        {"dark label on the form", kDarkTheme, onForm, {kDarkFace, colors::Lime, 0x8C8278}},
        {"dark label in a group", kDarkTheme, inGroup, {colors::Teal, kDarkText, 0x8C8278}},
        // Windows draws its own buttons; the caption of the teal group is the desktop's text,
        // greyed by the desktop while the group waits.
        {"windows button",
         kWindowsTheme,
         button,
         {desktopColor(colors::BtnFace), desktopText, desktopGrey}},
        {"windows group box", kWindowsTheme, group, {colors::Teal, desktopText, desktopGrey}},
        {"windows label on the form",
         kWindowsTheme,
         onForm,
         {kDarkFace, colors::Lime, desktopGrey}},
        {"windows label in a group",
         kWindowsTheme,
         inGroup,
         {colors::Teal, kDarkText, desktopGrey}},
    };
    for (const Case& c : cases) {
        // The form colour matters only to the label without a parent; the button face resolves to
        // 0x3A2D26 in both looks.
        EXPECT_EQ(controlColors(c.look, c.control, colors::BtnFace), c.colors) << c.name;
    }
}

}  // namespace
}  // namespace mk

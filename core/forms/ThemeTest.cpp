#include <gtest/gtest.h>

#include <string>

#include "core/forms/Controls.h"
#include "core/forms/Theme.h"

namespace mk {
namespace {

TEST(Theme, ResolvesEveryModelColourToTheColourDrawn) {
    struct Case {
        const char* name;
        Color model;
        Color drawn;
    };
    const Case cases[] = {
        {"face", colors::BtnFace, kDarkTheme.face},
        {"window text", colors::WindowText, kDarkTheme.text},
        {"grey text", colors::GrayText, kDarkTheme.disabledText},
        {"engraving's shadow", colors::BtnShadow, kDarkTheme.edgeDark},
        {"engraving's highlight", colors::BtnHighlight, kDarkTheme.edgeLight},
        {"a system colour without a role", 0xFF000001, kDarkTheme.face},
        {"plain teal", colors::Teal, colors::Teal},
        {"plain black", colors::Black, colors::Black},
        {"plain white", colors::White, colors::White},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveColor(kDarkTheme, c.model), c.drawn) << c.name;
    }
}

TEST(Theme, GivesEachKindOfControlItsColours) {
    GroupBox group("Group", nullptr, {}, "power");
    group.setColor(colors::Teal);
    group.setFontColor(colors::WindowText);
    Button button("Button", &group, {}, "ok");
    Label onForm("OnForm", nullptr, {}, "", nullptr, false, false);
    onForm.setFontColor(colors::Lime);
    Label inGroup("InGroup", &group, {}, "", nullptr, false, false);
    inGroup.setFontColor(colors::WindowText);
    const Theme& t = kDarkTheme;

    struct Case {
        const char* name;
        const Control& control;
        ControlColors colors;
    };
    const Case cases[] = {
        {"button", button, {t.buttonFace, t.buttonText, t.disabledText}},
        // The power group's caption keeps its colour while the buttons wait.
        {"group box", group, {colors::Teal, t.text, t.text}},
        {"label on the form", onForm, {t.face, colors::Lime, t.disabledText}},
        {"label in a group", inGroup, {colors::Teal, t.text, t.disabledText}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controlColors(t, c.control, colors::BtnFace), c.colors) << c.name;
    }
}

}  // namespace
}  // namespace mk

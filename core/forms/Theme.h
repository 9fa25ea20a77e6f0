#pragma once
// The program's look: one table of colour roles, and the one rule that turns a model's colour
// into the colour drawn. Views only apply what these functions give; none of them decides.

#include "core/forms/Color.h"

namespace mk {

struct Theme {
    Color face;          // window and panel background (the system's button face)
    Color text;          // ordinary text (the system's window text)
    Color disabledText;  // text of disabled controls (the system's grey text)
    Color buttonFace;    // push buttons
    Color buttonText;
    Color edgeLight;  // the raised edge of panels (the system's button highlight)
    Color edgeDark;   // (the system's button shadow)
};

// Our dark blue-grey look. The coloured labels and the teal power group keep their own colours.
inline constexpr Theme kDarkTheme{
    .face = 0x3A2D26,  // RGB 26 2D 3A
    .text = 0xF0EAE6,  // RGB E6 EA F0
    .disabledText = 0x8C8278,
    .buttonFace = 0x50443A,
    .buttonText = 0xF0EAE6,
    .edgeLight = 0x69554A,  // RGB 4A 55 69
    .edgeDark = 0x1E1612,   // RGB 12 16 1E
};

// The concrete colour (0x00BBGGRR) drawn for a model colour under the theme: a system colour
// takes its role's value, a plain colour stands as it is. A system colour the look has no role
// for is drawn as the face, so that nothing shows the desktop's own scheme in our window.
constexpr Color resolveColor(const Theme& theme, Color c) {
    switch (c) {
        case colors::BtnFace:
            return theme.face;
        case colors::WindowText:
            return theme.text;
        case colors::GrayText:
            return theme.disabledText;
        case colors::BtnShadow:
            return theme.edgeDark;
        case colors::BtnHighlight:
            return theme.edgeLight;
        default:
            return isSystemColor(c) ? theme.face : c & 0xFFFFFFu;
    }
}

class Control;

// What a control is drawn with, resolved: its background and its text, enabled and disabled.
// Buttons take the theme's button colours; a panel or group box its own colour, its caption
// unchanged when disabled; a label its font's colour on its parent's background.
struct ControlColors {
    Color background;
    Color text;
    Color disabledText;
    friend bool operator==(const ControlColors&, const ControlColors&) = default;
};
ControlColors controlColors(const Theme& theme, const Control& c, Color formColor);

}  // namespace mk

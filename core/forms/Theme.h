#pragma once
// The program's look: one table of colour roles that every backend reads. Control models carry
// either a plain colour or a system colour; the theme gives each system colour its role's value.

#include "core/forms/Color.h"

namespace mk {

struct Theme {
    Color face;          // window and panel background (the system's button face)
    Color text;          // ordinary text (the system's window text)
    Color disabledText;  // text of disabled controls (the system's grey text)
    Color buttonFace;    // push buttons
    Color buttonText;
    Color edgeLight;  // the raised edge of panels
    Color edgeDark;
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

// The concrete colour (0x00BBGGRR) of a model colour under the theme.
constexpr Color themed(const Theme& theme, Color c) {
    switch (c) {
        case colors::BtnFace:
            return theme.face;
        case colors::WindowText:
            return theme.text;
        case colors::GrayText:
            return theme.disabledText;
        default:
            return c & 0xFFFFFFu;
    }
}

}  // namespace mk

#pragma once
// The program's looks: one table of colour roles per look, and the one rule that turns a
// model's colour into the colour drawn. Views only apply what these functions give; none of
// them decides. A backend passes the look it renders.

#include "core/forms/Color.h"

namespace mk {

// What is done with a system colour the look has no role for.
enum class OtherSystemColors { Face, Desktop };

// Each value is a plain colour, or desktopColor(…) where the look leaves it to the desktop.
struct Theme {
    Color face;          // what the button face (window and panel background) is drawn as
    Color text;          // what the window text is drawn as
    Color disabledText;  // what the grey text is drawn as, and a disabled label's text
    Color highlight;     // what the button highlight and shadow are drawn as (a disabled bevel
    Color shadow;        // label's engraving)
    Color buttonFace;    // push buttons
    Color buttonText;
    Color panelEdgeLight;  // the raised edge of panels
    Color panelEdgeDark;
    Color groupCaption;  // a group box's caption, on the group's own colour
    Color groupCaptionDisabled;
    OtherSystemColors otherSystemColors;
};

// The Linux program's dark blue-grey look, everywhere. The coloured labels and the teal power
// group keep their own colours.
inline constexpr Theme kDarkTheme{
    .face = 0x3A2D26,  // RGB 26 2D 3A
    .text = 0xF0EAE6,  // RGB E6 EA F0
    .disabledText = 0x8C8278,
    .highlight = 0x69554A,  // RGB 4A 55 69
    .shadow = 0x1E1612,     // RGB 12 16 1E
    .buttonFace = 0x50443A,
    .buttonText = 0xF0EAE6,
    .panelEdgeLight = 0x69554A,
    .panelEdgeDark = 0x1E1612,
    // The power group's caption keeps its colour while the buttons wait.
    .groupCaption = 0xF0EAE6,
    .groupCaptionDisabled = 0xF0EAE6,
    .otherSystemColors = OtherSystemColors::Face,
};

// The Windows program's look: the same dark face, panel edges and text on it, with the desktop's
// own push buttons, grey text and engraving, and the power group's caption in the desktop's
// window text (greyed while the group waits), as the system draws on a coloured group.
inline constexpr Theme kWindowsTheme{
    .face = kDarkTheme.face,
    .text = kDarkTheme.text,
    .disabledText = desktopColor(colors::GrayText),
    .highlight = desktopColor(colors::BtnHighlight),
    .shadow = desktopColor(colors::BtnShadow),
    .buttonFace = desktopColor(colors::BtnFace),
    .buttonText = desktopColor(colors::WindowText),
    .panelEdgeLight = kDarkTheme.panelEdgeLight,
    .panelEdgeDark = kDarkTheme.panelEdgeDark,
    .groupCaption = desktopColor(colors::WindowText),
    .groupCaptionDisabled = desktopColor(colors::GrayText),
    .otherSystemColors = OtherSystemColors::Desktop,
};

// The colour drawn for a model colour under the look: a system colour takes its role's value, a
// plain colour stands as it is, and so does a colour already resolved (resolving is idempotent).
constexpr Color resolveColor(const Theme& theme, Color c) {
    switch (c) {
        case colors::BtnFace:
            return theme.face;
        case colors::WindowText:
            return theme.text;
        case colors::GrayText:
            return theme.disabledText;
        case colors::BtnShadow:
            return theme.shadow;
        case colors::BtnHighlight:
            return theme.highlight;
        default:
            if (isSystemColor(c)) {
                return theme.otherSystemColors == OtherSystemColors::Face ? theme.face
                                                                          : desktopColor(c);
            }
            return isDesktopColor(c) ? c : c & 0xFFFFFFu;
    }
}

class Control;

// What a control is drawn with, resolved: its background and its text, enabled and disabled.
// Buttons take the look's button colours; a panel or group box its own colour with the look's
// group caption; a label its font's colour on its parent's background.
struct ControlColors {
    Color background;
    Color text;
    Color disabledText;
    friend bool operator==(const ControlColors&, const ControlColors&) = default;
};
ControlColors controlColors(const Theme& theme, const Control& c, Color formColor);

}  // namespace mk

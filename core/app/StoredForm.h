#pragma once
// The main window's stored form and popup menu as data, read by the core and by the renderers.
// Positions and sizes are at 96 DPI, relative to the parent.

#include <string>
#include <vector>

#include "core/forms/Controls.h"

namespace mk {

// Command numbers of the popup menu's items, as the platform reports a choice.
namespace cmd {
inline constexpr int ShowHourMsg = 101;
inline constexpr int ShowRunedMsg = 102;
inline constexpr int MsgBox = 103;
inline constexpr int BalloonHint = 104;
inline constexpr int Voice = 105;
inline constexpr int NoShowDialogOnPower = 106;
inline constexpr int NoShowInfoWindowOnResume = 107;
inline constexpr int ShowMainForm = 108;
inline constexpr int Help = 109;
inline constexpr int Version = 110;
inline constexpr int End = 111;
inline constexpr int MsgHour1 = 121;  // MsgHour1 + n - 1 for the n-hour item
}  // namespace cmd

struct StoredControl {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string parent;  // empty: the window
    Rect bounds;
    std::string caption;
    FontSpec font;
    Color color = colors::BtnFace;
    bool enabled = true;
    bool visible = true;
    int tabOrder = -1;
    std::string hint;
    bool showHint = false;
    bool autoSize = false;
    bool wordWrap = false;
    // The look keeps the control's own font colour (and, for the group box, its own background).
    bool ownColors = false;
};

// Where an item sits: in the menu itself, or in the submenu of the nearest top-level item
// above it.
enum class MenuLevel { Top, Submenu };
enum class MenuMark { Check, Radio };

struct StoredMenuItem {
    std::string name;
    std::string caption;
    MenuLevel level = MenuLevel::Top;
    int groupIndex = 1;
    MenuMark mark = MenuMark::Check;
    bool autoCheck = false;
    bool checked = false;
    int tag = 0;
    int command = 0;
};

const std::vector<StoredControl>& mainFormControls();
const std::vector<StoredMenuItem>& mainFormMenu();

}  // namespace mk

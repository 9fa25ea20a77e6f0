#pragma once
// The main window's stored form and popup menu as data, read by the core and by the renderers.
// Positions and sizes are at 96 DPI, relative to the parent.

#include <string>
#include <vector>

#include "core/forms/Controls.h"

namespace mk {

struct StoredControl {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string parent;  // empty: the window
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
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

struct StoredMenuItem {
    std::string name;
    std::string caption;
    bool inSubmenu;  // an item of the submenu opened by the nearest top-level item above it
    int groupIndex;
    bool radio;
    bool autoCheck;
    bool checked;
    int tag;
    int command;
};

const std::vector<StoredControl>& mainFormControls();
const std::vector<StoredMenuItem>& mainFormMenu();

}  // namespace mk

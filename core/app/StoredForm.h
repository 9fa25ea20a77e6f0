#pragma once
// The main window's stored form and popup menu as data, read by the core and by the renderers.
// Positions and sizes are at 96 DPI, relative to the parent.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/forms/Controls.h"
#include "core/forms/Menu.h"
#include "core/notify/Reminders.h"
#include "core/power/PowerOperations.h"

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

// The stored form's controls, by their stored names. Each is made from its row in
// mainFormControls(), which pairs the member with the name once.
struct MainControls {
    std::unique_ptr<Label> Label1;
    std::unique_ptr<Button> BtnMinimize;
    std::unique_ptr<Button> BtnClose;
    std::unique_ptr<Button> BtnStartUp;
    std::unique_ptr<Panel> Panel1;
    std::unique_ptr<Label> LblWorkTime;
    std::unique_ptr<Label> LblSystemStartTime;
    std::unique_ptr<Label> LblAfterInstallTime;
    std::unique_ptr<Label> LblInstallTime;
    std::unique_ptr<Button> BtnExpand;
    std::unique_ptr<GroupBox> GroupBoxPower;
    std::unique_ptr<Button> BtnReboot;
    std::unique_ptr<Button> BtnShutDown;
    std::unique_ptr<Button> BtnLogOff;
    std::unique_ptr<Button> BtnSleep;
    std::unique_ptr<Button> BtnKyushi;
};

// A control's member; its type gives the control's kind.
using ControlSlot =
    std::variant<std::unique_ptr<Label> MainControls::*, std::unique_ptr<Button> MainControls::*,
                 std::unique_ptr<Panel> MainControls::*, std::unique_ptr<GroupBox> MainControls::*>;
// The control a control sits in; the window when empty. It comes earlier in the table.
using ParentSlot = std::variant<std::monostate, std::unique_ptr<Panel> MainControls::*,
                                std::unique_ptr<GroupBox> MainControls::*>;

struct StoredControl {
    ControlSlot member;
    std::string name;
    ParentSlot parent;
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
    std::optional<PowerAction> power;  // the action of a power button
};

// The control a row makes, once it is made.
Control& controlOf(const MainControls& controls, const ControlSlot& member);

// Where an item sits: in the menu itself, or in the submenu of the nearest top-level item
// above it.
enum class MenuLevel { Top, Submenu };
enum class MenuMark { Check, Radio };

// The popup menu's items, by their stored names. The menu owns them; these point into it.
struct MainMenuItems {
    MenuItem* MenuShowHourMsg = nullptr;
    MenuItem* MenuMsgHourInterval = nullptr;
    MenuItem* MenuMsgHour0 = nullptr;
    MenuItem* MenuShowRunedMsg = nullptr;
    MenuItem* MenuMsgShowStyle = nullptr;
    MenuItem* MenuMsgBox = nullptr;
    MenuItem* MenuBalloonHint = nullptr;
    MenuItem* MenuVoice = nullptr;
    MenuItem* MenuNoShowDialogOnPower = nullptr;
    MenuItem* MenuNoShowInfoWindowOnResume = nullptr;
    MenuItem* N1 = nullptr;
    MenuItem* MenuShowMainForm = nullptr;
    MenuItem* N3 = nullptr;
    MenuItem* MenuHelp = nullptr;
    MenuItem* MenuVersion = nullptr;
    MenuItem* N2 = nullptr;
    MenuItem* MenuEnd = nullptr;
    std::array<MenuItem*, 6> MenuMsgHour{};  // indexes 1 to 5, made by FormCreate
};

// The option an item shows, by its member in its owner's value: a switch is checked while it is
// on and a click flips it; a number's radio item is checked while the number is the item's tag
// and a click sets it to the tag. The owner's row gives the key a click writes.
using OptionSlot = std::variant<std::monostate, bool ReminderOptions::*, int ReminderOptions::*,
                                bool DeliveryStyles::*, bool PowerOptions::*>;

// An item's check mark is never stored: it is drawn from the option it shows.
struct StoredMenuItem {
    MenuItem* MainMenuItems::*member = nullptr;
    std::string name;
    std::string caption;
    MenuLevel level = MenuLevel::Top;
    int groupIndex = 1;
    MenuMark mark = MenuMark::Check;
    bool autoCheck = false;
    int tag = 0;
    int command = 0;
    OptionSlot option;
};

const std::vector<StoredControl>& mainFormControls();
const std::vector<StoredMenuItem>& mainFormMenu();

}  // namespace mk

/*
 * Keeps the main window's controls and its popup menu as two constant tables, each built on the
 * first call and handed out by reference afterwards. The order of the rows carries meaning: a
 * container stands before the controls that name it as parent, and a submenu item belongs to the
 * nearest top-level item above it. Moving a row can therefore change the structure and not just
 * the order.
 */
#include "core/app/StoredForm.h"

namespace mk {

namespace {

// The family name needs its full-width letters, since that is the font's Japanese name; half-width
// letters would not match it.
const FontSpec kGothic19{
    .family = "ＭＳ ゴシック", .pixelSize = 19, .bold = true, .color = colors::Fuchsia};
// Sets the two rows about the Windows installation apart from the rows about the current session.
const FontSpec kGothic19Lime{
    .family = "ＭＳ ゴシック", .pixelSize = 19, .bold = true, .color = colors::Lime};
// Sizes are in pixels: at 96 DPI, 11 pixels are 11 * 72 / 96 = 8.25 points.
const FontSpec kTahoma11{
    .family = "Tahoma", .pixelSize = 11, .bold = false, .color = colors::WindowText};
const FontSpec kTahoma13{
    .family = "Tahoma", .pixelSize = 13, .bold = false, .color = colors::WindowText};

}  // namespace

// Bounds are left, top, width and height. `LblWorkTime` at {8, 0} in `Panel1` at {-2, 130} thus
// appears at {6, 130} in the window. The hidden panel fills the space from 130 to 271, between the
// group box that ends at 124 and the bottom buttons that begin at 275. Tab orders count separately
// in each parent, so they start again at 0 inside `GroupBoxPower`, where `BtnReboot` comes first
// although `BtnShutDown` stands to its left.
const std::vector<StoredControl>& mainFormControls() {
    using enum ControlKind;
    // The window's own buttons and the power group start disabled. The five power buttons have no
    // such setting of their own, as a disabled parent already keeps input from them.
    static const std::vector<StoredControl> table = {
        {.kind = Label, .name = "Label1", .bounds = {8, 8, 441, 49}, .caption = "起動中...",
         .font = kGothic19, .wordWrap = true, .ownColors = true},
        {.kind = Button, .name = "BtnMinimize", .bounds = {279, 275, 75, 25}, .caption = "非表示",
         .font = kTahoma11, .enabled = false, .tabOrder = 0},
        {.kind = Button, .name = "BtnClose", .bounds = {360, 275, 75, 25}, .caption = "終了",
         .font = kTahoma11, .enabled = false, .tabOrder = 1},
        {.kind = Button, .name = "BtnStartUp", .bounds = {144, 275, 129, 25},
         .caption = "スタートアップに登録", .font = kTahoma11, .enabled = false, .tabOrder = 2},
        {.kind = Panel, .name = "Panel1", .bounds = {-2, 130, 456, 141}, .font = kTahoma11,
         .visible = false, .tabOrder = 3},
        {.kind = Label, .name = "LblWorkTime", .parent = "Panel1", .bounds = {8, 0, 116, 19},
         .caption = "実稼働時間:", .font = kGothic19, .autoSize = true, .ownColors = true},
        {.kind = Label, .name = "LblSystemStartTime", .parent = "Panel1",
         .bounds = {8, 25, 106, 19}, .caption = "PC起動時刻", .font = kGothic19, .autoSize = true,
         .ownColors = true},
        {.kind = Label, .name = "LblAfterInstallTime", .parent = "Panel1",
         .bounds = {8, 50, 308, 19}, .caption = "最初のWindowsインストールから",
         .font = kGothic19Lime, .autoSize = true, .ownColors = true},
        {.kind = Label, .name = "LblInstallTime", .parent = "Panel1", .bounds = {8, 98, 319, 19},
         .caption = "最初のWindowsインストール時刻:", .font = kGothic19Lime, .autoSize = true,
         .ownColors = true},
        {.kind = Button, .name = "BtnExpand", .bounds = {3, 99, 65, 25}, .caption = "▼",
         .font = kTahoma11, .enabled = false, .tabOrder = 4,
         .hint = "その他の情報を表示します", .showHint = true},
        {.kind = GroupBox, .name = "GroupBoxPower", .bounds = {74, 72, 380, 52},
         .caption = "電源操作", .font = kTahoma13, .color = colors::Teal, .enabled = false,
         .tabOrder = 5, .ownColors = true},
        {.kind = Button, .name = "BtnReboot", .parent = "GroupBoxPower", .bounds = {90, 24, 62, 25},
         .caption = "再起動", .font = kTahoma13, .tabOrder = 0},
        {.kind = Button, .name = "BtnShutDown", .parent = "GroupBoxPower",
         .bounds = {3, 24, 86, 25}, .caption = "シャットダウン", .font = kTahoma13, .tabOrder = 1},
        {.kind = Button, .name = "BtnLogOff", .parent = "GroupBoxPower",
         .bounds = {155, 24, 62, 25}, .caption = "ログオフ", .font = kTahoma13, .tabOrder = 2},
        {.kind = Button, .name = "BtnSleep", .parent = "GroupBoxPower",
         .bounds = {220, 24, 69, 25}, .caption = "スリープ", .font = kTahoma13, .tabOrder = 3},
        {.kind = Button, .name = "BtnKyushi", .parent = "GroupBoxPower",
         .bounds = {290, 24, 72, 25}, .caption = "休止状態", .font = kTahoma13, .tabOrder = 4},
    };
    return table;
}

const std::vector<StoredMenuItem>& mainFormMenu() {
    using enum MenuLevel;
    // The row for one hour carries tag 1 and the first number of its command range, so the item
    // for three hours has 121 + 3 - 1 = 123. The three notification styles share a group but carry
    // no radio mark, so they can be on together. Submenu headings and separators keep command 0,
    // since choosing them does nothing by itself. A caption of "-" draws a separator.
    static const std::vector<StoredMenuItem> table = {
        {.name = "MenuShowHourMsg", .caption = "PC作業開始から一定時間ごとに通知する(&H)",
         .groupIndex = 0, .command = cmd::ShowHourMsg},
        {.name = "MenuMsgHourInterval", .caption = "通知の間隔(&I)"},
        {.name = "MenuMsgHour0", .caption = "1時間ごと(&1)", .level = Submenu,
         .mark = MenuMark::Radio, .checked = true, .tag = 1, .command = cmd::MsgHour1},
        {.name = "MenuShowRunedMsg", .caption = "PC起動から1日経過ごとに通知する(&M)",
         .autoCheck = true, .command = cmd::ShowRunedMsg},
        {.name = "MenuMsgShowStyle", .caption = "通知方法(&S)"},
        {.name = "MenuMsgBox", .caption = "メッセージボックス(&M)", .level = Submenu,
         .groupIndex = 2, .autoCheck = true, .checked = true, .command = cmd::MsgBox},
        {.name = "MenuBalloonHint", .caption = "バルーンヒント(&B)", .level = Submenu,
         .groupIndex = 2, .autoCheck = true, .command = cmd::BalloonHint},
        {.name = "MenuVoice", .caption = "音声(&V)", .level = Submenu, .groupIndex = 2,
         .autoCheck = true, .command = cmd::Voice},
        {.name = "MenuNoShowDialogOnPower", .caption = "電源操作で確認ダイアログを出さない(&D)",
         .autoCheck = true, .command = cmd::NoShowDialogOnPower},
        {.name = "MenuNoShowInfoWindowOnResume",
         .caption = "スリープ/休止状態から復帰後に情報画面を表示しない",
         .command = cmd::NoShowInfoWindowOnResume},
        {.name = "N1", .caption = "-"},
        {.name = "MenuShowMainForm", .caption = "情報表示(&S)", .command = cmd::ShowMainForm},
        {.name = "N3", .caption = "-"},
        {.name = "MenuHelp", .caption = "ヘルプ(&R)", .command = cmd::Help},
        {.name = "MenuVersion", .caption = "バージョン情報(&V)", .command = cmd::Version},
        {.name = "N2", .caption = "-"},
        {.name = "MenuEnd", .caption = "終了(&E)", .command = cmd::End},
    };
    return table;
}

}  // namespace mk

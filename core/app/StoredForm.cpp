#include "core/app/StoredForm.h"

#include "core/app/MainForm.h"

namespace mk {

namespace {

const FontSpec kGothic19{"ＭＳ ゴシック", -19, true, colors::Fuchsia};
const FontSpec kGothic19Lime{"ＭＳ ゴシック", -19, true, colors::Lime};
const FontSpec kTahoma11{"Tahoma", -11, false, colors::WindowText};
const FontSpec kTahoma13{"Tahoma", -13, false, colors::WindowText};

StoredControl stored(ControlKind kind, std::string name, std::string parent, int l, int t, int w,
                     int h, std::string caption, const FontSpec& font) {
    StoredControl c;
    c.kind = kind;
    c.name = std::move(name);
    c.parent = std::move(parent);
    c.left = l;
    c.top = t;
    c.width = w;
    c.height = h;
    c.caption = std::move(caption);
    c.font = font;
    return c;
}

StoredControl label(std::string name, std::string parent, int l, int t, int w, int h,
                    std::string caption, const FontSpec& font, bool autoSize, bool wordWrap) {
    StoredControl c = stored(ControlKind::Label, std::move(name), std::move(parent), l, t, w, h,
                             std::move(caption), font);
    c.autoSize = autoSize;
    c.wordWrap = wordWrap;
    c.ownColors = true;
    return c;
}

StoredControl button(std::string name, std::string parent, int l, int t, int w, int h,
                     std::string caption, const FontSpec& font, bool enabled, int tabOrder) {
    StoredControl c = stored(ControlKind::Button, std::move(name), std::move(parent), l, t, w, h,
                             std::move(caption), font);
    c.enabled = enabled;
    c.tabOrder = tabOrder;
    return c;
}

}  // namespace

const std::vector<StoredControl>& mainFormControls() {
    static const std::vector<StoredControl> table = [] {
        std::vector<StoredControl> t;
        t.push_back(label("Label1", "", 8, 8, 441, 49, "起動中...", kGothic19, false, true));
        t.push_back(button("BtnMinimize", "", 279, 275, 75, 25, "非表示", kTahoma11, false, 0));
        t.push_back(button("BtnClose", "", 360, 275, 75, 25, "終了", kTahoma11, false, 1));
        t.push_back(button("BtnStartUp", "", 144, 275, 129, 25, "スタートアップに登録", kTahoma11,
                           false, 2));
        StoredControl panel =
            stored(ControlKind::Panel, "Panel1", "", -2, 130, 456, 141, "", kTahoma11);
        panel.visible = false;
        panel.tabOrder = 3;
        t.push_back(panel);
        t.push_back(
            label("LblWorkTime", "Panel1", 8, 0, 116, 19, "実稼働時間:", kGothic19, true, false));
        t.push_back(label("LblSystemStartTime", "Panel1", 8, 25, 106, 19, "PC起動時刻", kGothic19,
                          true, false));
        t.push_back(label("LblAfterInstallTime", "Panel1", 8, 50, 308, 19,
                          "最初のWindowsインストールから", kGothic19Lime, true, false));
        t.push_back(label("LblInstallTime", "Panel1", 8, 98, 319, 19,
                          "最初のWindowsインストール時刻:", kGothic19Lime, true, false));
        StoredControl expand = button("BtnExpand", "", 3, 99, 65, 25, "▼", kTahoma11, false, 4);
        expand.hint = "その他の情報を表示します";
        expand.showHint = true;
        t.push_back(expand);
        StoredControl group = stored(ControlKind::GroupBox, "GroupBoxPower", "", 74, 72, 380, 52,
                                     "電源操作", kTahoma13);
        group.color = colors::Teal;
        group.enabled = false;
        group.tabOrder = 5;
        group.ownColors = true;
        t.push_back(group);
        t.push_back(
            button("BtnReboot", "GroupBoxPower", 90, 24, 62, 25, "再起動", kTahoma13, true, 0));
        t.push_back(button("BtnShutDown", "GroupBoxPower", 3, 24, 86, 25, "シャットダウン",
                           kTahoma13, true, 1));
        t.push_back(
            button("BtnLogOff", "GroupBoxPower", 155, 24, 62, 25, "ログオフ", kTahoma13, true, 2));
        t.push_back(
            button("BtnSleep", "GroupBoxPower", 220, 24, 69, 25, "スリープ", kTahoma13, true, 3));
        t.push_back(
            button("BtnKyushi", "GroupBoxPower", 290, 24, 72, 25, "休止状態", kTahoma13, true, 4));
        return t;
    }();
    return table;
}

const std::vector<StoredMenuItem>& mainFormMenu() {
    // name, caption, in submenu, group, radio, auto-check, checked, tag, command
    static const std::vector<StoredMenuItem> table = {
        {"MenuShowHourMsg", "PC作業開始から一定時間ごとに通知する(&H)", false, 0, false, false,
         false, 0, cmd::ShowHourMsg},
        {"MenuMsgHourInterval", "通知の間隔(&I)", false, 1, false, false, false, 0, 0},
        {"MenuMsgHour0", "1時間ごと(&1)", true, 1, true, false, true, 1, cmd::MsgHour1},
        {"MenuShowRunedMsg", "PC起動から1日経過ごとに通知する(&M)", false, 1, false, true, false, 0,
         cmd::ShowRunedMsg},
        {"MenuMsgShowStyle", "通知方法(&S)", false, 1, false, false, false, 0, 0},
        {"MenuMsgBox", "メッセージボックス(&M)", true, 2, false, true, true, 0, cmd::MsgBox},
        {"MenuBalloonHint", "バルーンヒント(&B)", true, 2, false, true, false, 0, cmd::BalloonHint},
        {"MenuVoice", "音声(&V)", true, 2, false, true, false, 0, cmd::Voice},
        {"MenuNoShowDialogOnPower", "電源操作で確認ダイアログを出さない(&D)", false, 1, false, true,
         false, 0, cmd::NoShowDialogOnPower},
        {"MenuNoShowInfoWindowOnResume", "スリープ/休止状態から復帰後に情報画面を表示しない", false,
         1, false, false, false, 0, cmd::NoShowInfoWindowOnResume},
        {"N1", "-", false, 1, false, false, false, 0, 0},
        {"MenuShowMainForm", "情報表示(&S)", false, 1, false, false, false, 0, cmd::ShowMainForm},
        {"N3", "-", false, 1, false, false, false, 0, 0},
        {"MenuHelp", "ヘルプ(&R)", false, 1, false, false, false, 0, cmd::Help},
        {"MenuVersion", "バージョン情報(&V)", false, 1, false, false, false, 0, cmd::Version},
        {"N2", "-", false, 1, false, false, false, 0, 0},
        {"MenuEnd", "終了(&E)", false, 1, false, false, false, 0, cmd::End},
    };
    return table;
}

}  // namespace mk

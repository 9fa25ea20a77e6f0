#include "core/app/MainForm.h"

#include <cmath>

#include "core/app/StoredForm.h"

namespace mk {

MainForm::MainForm(MainPlatform platform) : p_(std::move(platform)) {
    buildStoredForm();
    buildMenu();
    bindHandlers();
}

int MainForm::scaled(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * static_cast<double>(p_.dpi) / 96.0));
}

void MainForm::buildStoredForm() {
    Window.color = colors::BtnFace;
    Window.font = FontSpec{"Tahoma", scaled(-11), false, colors::WindowText};
    Window.setClientSize(scaled(467), scaled(309));

    auto make = [&](const StoredControl& s, Control* parent) -> Control* {
        const Rect r{scaled(s.left), scaled(s.top), scaled(s.width), scaled(s.height)};
        std::unique_ptr<Control> c;
        switch (s.kind) {
            case ControlKind::Label:
                c = std::make_unique<Label>(s.name, parent, r, s.caption, &p_.metrics, s.autoSize,
                                            s.wordWrap);
                break;
            case ControlKind::Button:
                c = std::make_unique<Button>(s.name, parent, r, s.caption);
                break;
            case ControlKind::Panel:
                c = std::make_unique<Panel>(s.name, parent, r);
                break;
            case ControlKind::GroupBox:
                c = std::make_unique<GroupBox>(s.name, parent, r, s.caption);
                break;
            default:
                break;
        }
        FontSpec font = s.font;
        font.height = scaled(font.height);
        c->setFont(font);
        c->setColor(s.color);
        c->setEnabled(s.enabled);
        c->setVisible(s.visible);
        c->setHint(s.hint);
        c->setShowHint(s.showHint);
        c->setTabOrder(s.tabOrder);
        if (auto* label = dynamic_cast<Label*>(c.get())) {
            label->adjustSize();
        }
        Control* raw = c.release();
        Window.controls().push_back(raw);
        return raw;
    };

    const auto& table = mainFormControls();
    auto find = [&](const std::string& name) { return Window.find(name); };
    for (const StoredControl& s : table) {
        Control* parent = s.parent.empty() ? nullptr : find(s.parent);
        make(s, parent);
    }
    auto take = [&](auto& field, const char* name) {
        using T = typename std::remove_reference_t<decltype(field)>::element_type;
        field.reset(static_cast<T*>(find(name)));
    };
    take(Label1, "Label1");
    take(BtnMinimize, "BtnMinimize");
    take(BtnClose, "BtnClose");
    take(BtnStartUp, "BtnStartUp");
    take(Panel1, "Panel1");
    take(LblWorkTime, "LblWorkTime");
    take(LblSystemStartTime, "LblSystemStartTime");
    take(LblAfterInstallTime, "LblAfterInstallTime");
    take(LblInstallTime, "LblInstallTime");
    take(BtnExpand, "BtnExpand");
    take(GroupBoxPower, "GroupBoxPower");
    take(BtnReboot, "BtnReboot");
    take(BtnShutDown, "BtnShutDown");
    take(BtnLogOff, "BtnLogOff");
    take(BtnSleep, "BtnSleep");
    take(BtnKyushi, "BtnKyushi");
}

void MainForm::buildMenu() {
    MenuItem* submenu = &PopupMenu1;
    for (const StoredMenuItem& s : mainFormMenu()) {
        auto item = std::make_unique<MenuItem>(s.name, s.caption, s.command);
        item->groupIndex = s.groupIndex;
        item->radioItem = s.radio;
        item->autoCheck = s.autoCheck;
        item->tag = s.tag;
        item->setChecked(s.checked);
        MenuItem& parent = s.inSubmenu ? *submenu : PopupMenu1;
        MenuItem& added = parent.add(std::move(item));
        if (!s.inSubmenu) {
            submenu = &added;
        }
    }
    auto find = [&](const char* name) -> MenuItem* {
        for (const auto& top : PopupMenu1.items()) {
            if (top->name() == name) {
                return top.get();
            }
            for (const auto& sub : top->items()) {
                if (sub->name() == name) {
                    return sub.get();
                }
            }
        }
        return nullptr;
    };
    MenuShowHourMsg = find("MenuShowHourMsg");
    MenuMsgHourInterval = find("MenuMsgHourInterval");
    MenuMsgHour0 = find("MenuMsgHour0");
    MenuShowRunedMsg = find("MenuShowRunedMsg");
    MenuMsgShowStyle = find("MenuMsgShowStyle");
    MenuMsgBox = find("MenuMsgBox");
    MenuBalloonHint = find("MenuBalloonHint");
    MenuVoice = find("MenuVoice");
    MenuNoShowDialogOnPower = find("MenuNoShowDialogOnPower");
    MenuNoShowInfoWindowOnResume = find("MenuNoShowInfoWindowOnResume");
    N1 = find("N1");
    MenuShowMainForm = find("MenuShowMainForm");
    N3 = find("N3");
    MenuHelp = find("MenuHelp");
    MenuVersion = find("MenuVersion");
    N2 = find("N2");
    MenuEnd = find("MenuEnd");
}

void MainForm::bindHandlers() {
    BtnMinimize->onClick = [this] { BtnMinimizeClick(); };
    BtnClose->onClick = [this] { BtnCloseClick(); };
    BtnStartUp->onClick = [this] { BtnStartUpClick(); };
    BtnExpand->onClick = [this] { BtnExpandClick(); };
    for (Button* b :
         {BtnReboot.get(), BtnShutDown.get(), BtnLogOff.get(), BtnSleep.get(), BtnKyushi.get()}) {
        b->onClick = [this, b] { BtnRebootClick(*b); };
    }
    Timer1.onTimer = [this] { Timer1Timer(); };
    TrayIcon1.onClick = [this] { TrayIcon1Click(); };

    MenuShowHourMsg->onClick = [this](MenuItem&) { MenuShowHourMsgClick(); };
    MenuShowRunedMsg->onClick = [this](MenuItem&) { MenuShowRunedMsgClick(); };
    MenuMsgBox->onClick = [this](MenuItem&) { MenuMsgBoxClick(); };
    MenuBalloonHint->onClick = [this](MenuItem&) { MenuBalloonHintClick(); };
    MenuVoice->onClick = [this](MenuItem&) { MenuVoiceClick(); };
    MenuNoShowDialogOnPower->onClick = [this](MenuItem&) { MenuNoShowDialogOnPowerClick(); };
    MenuNoShowInfoWindowOnResume->onClick = [this](MenuItem&) {
        MenuNoShowInfoWindowOnResumeClick();
    };
    MenuShowMainForm->onClick = [this](MenuItem&) { TrayIcon1Click(); };
    MenuHelp->onClick = [this](MenuItem&) { MenuHelpClick(); };
    MenuVersion->onClick = [this](MenuItem&) { MenuVersionClick(); };
    MenuEnd->onClick = [this](MenuItem&) { MenuEndClick(); };
}

void MainForm::makeIntervalItems() {
    MenuMsgHour[1] = MenuMsgHour0;
    for (int n = 2; n <= 5; ++n) {
        const std::string digits = std::to_string(n);
        auto item = std::make_unique<MenuItem>("", digits + "時間ごと(&" + digits + ")",
                                               cmd::MsgHour1 + n - 1);
        item->radioItem = true;
        item->groupIndex = 1;
        item->tag = n;
        MenuMsgHour[n] = &MenuMsgHourInterval->add(std::move(item));
    }
    for (int n = 1; n <= 5; ++n) {
        MenuMsgHour[n]->onClick = [this](MenuItem& sender) { MenuMsgHourClick(sender); };
    }
}

void MainForm::layOutInitially() {
    // The margins 10 and 5 are plain pixel counts, not scaled with the resolution.
    const int clientWidth = GroupBoxPower->left() + GroupBoxPower->width() + 10;
    Window.setClientWidth(clientWidth);
    Panel1->setWidth(clientWidth);
    BtnClose->setLeft(clientWidth - BtnClose->width() - 10);
    BtnMinimize->setLeft(BtnClose->left() - BtnMinimize->width() - 10);
    BtnStartUp->setLeft(BtnMinimize->left() - BtnStartUp->width() - 10);
    BtnClose->setTop(GroupBoxPower->top() + GroupBoxPower->height() + 10);
    BtnMinimize->setTop(BtnClose->top());
    BtnStartUp->setTop(BtnClose->top());
    Panel1->setTop(GroupBoxPower->top() + GroupBoxPower->height() + 5);
    Window.setClientHeight(BtnClose->top() + BtnClose->height() + 10);
}

void MainForm::FormCreate() {
    const char delim = p_.folders.pathDelimiter();
    const std::string exe = p_.folders.executablePath();
    const auto cut = exe.find_last_of(delim);
    Folda = (cut == std::string::npos ? std::string() : exe.substr(0, cut)) + delim;

    DataFolda = p_.folders.documentsFolder() + delim + "Tessolbu" + delim + "KadriloData";
    p_.folders.createFolders(DataFolda);
    DataFolda += delim;

    IsStart = true;
    IsVista = p_.os.versionAtLeast(6, 0);

    DetectStartUp();

    // A start-up launch waits one minute before the buttons become usable; the hint says so.
    TrayIcon1.setHint(IsStartUpStart ? "起動中...1分後から操作できます。" : "起動中...");

    makeIntervalItems();
    LoadSettings();
    layOutInitially();

    IsShowHourMsg.clear();
    IsShowRunedMsg.clear();
    if (IsStartUpStart) {
        AppStartTime = p_.clock.now();
    }
    Timer1.setEnabled(true);
}

void MainForm::FormDestroy() {
    if (AquesTalkDaHandle != 0) {
        p_.speech.callRelease(AquesTalkDa_Release, AquesTalkDaHandle);
    }
    p_.host.processMessages();
    if (AquesTalk_DLLHandle != 0) {
        p_.speech.unload(AquesTalk_DLLHandle);
    }
}

void MainForm::HideTaskbarButton() {
    p_.taskbar.deleteTab();
}

void MainForm::TrayIcon1Click() {
    p_.host.show();
    p_.host.setForeground();
    Window.setWindowState(WindowState::Normal);
    p_.host.processMessages();
    HideTaskbarButton();
}

void MainForm::BtnExpandClick() {
    if (Panel1->visible()) {
        Panel1->setVisible(false);
        BtnExpand->setCaption("▼");
        BtnExpand->setHint("その他の情報を表示します");
    } else {
        Panel1->setVisible(true);
        BtnExpand->setCaption("▲");
        BtnExpand->setHint("その他の情報を隠します");
    }
}

void MainForm::BtnMinimizeClick() {
    Window.setWindowState(WindowState::Minimized);
}

void MainForm::BtnCloseClick() {
    p_.host.close();
}

void MainForm::MenuEndClick() {
    p_.host.close();
}

void MainForm::MenuHelpClick() {
    p_.shell.open(DialogOwner::MainWindow, Folda + "ReadMe.txt");
}

void MainForm::MenuVersionClick() {
    p_.versionDialog.showModal();
}

}  // namespace mk

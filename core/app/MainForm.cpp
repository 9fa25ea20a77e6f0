#include "core/app/MainForm.h"

#include <algorithm>
#include <cmath>

#include "core/app/StoredForm.h"
#include "core/clock/ElapsedText.h"
#include "core/clock/StartTimeRules.h"
#include "core/common/WholeUnits.h"
#include "core/settings/SettingsFile.h"

namespace mk {

MainForm::MainForm(AppPlatform platform) : p_(std::move(platform)), power_(p_.power, p_.dialogs) {
    buildStoredForm();
    buildMenu();
    bindHandlers();
}

int MainForm::scaled(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * static_cast<double>(p_.dpi) / 96.0));
}

void MainForm::buildStoredForm() {
    Window.color = colors::BtnFace;
    Window.font = FontSpec{
        .family = "Tahoma", .pixelSize = scaled(11), .bold = false, .color = colors::WindowText};
    Window.setClientSize(scaled(467), scaled(309));

    auto make = [&](const StoredControl& s, Control* parent) -> Control* {
        const Rect r{scaled(s.bounds.left), scaled(s.bounds.top), scaled(s.bounds.width),
                     scaled(s.bounds.height)};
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
        font.pixelSize = scaled(font.pixelSize);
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
    const InstallTexts& install = installTexts(p_.installedSystem);
    LblAfterInstallTime->setCaption(install.initialAge);
    LblInstallTime->setCaption(install.initialDate);
}

void MainForm::buildMenu() {
    MenuItem* submenu = &PopupMenu1;
    for (const StoredMenuItem& s : mainFormMenu()) {
        auto item = std::make_unique<MenuItem>(s.name, s.caption, s.command);
        item->groupIndex = s.groupIndex;
        item->radioItem = s.mark == MenuMark::Radio;
        item->autoCheck = s.autoCheck;
        item->tag = s.tag;
        item->setChecked(s.checked);
        const bool inSubmenu = s.level == MenuLevel::Submenu;
        MenuItem& parent = inSubmenu ? *submenu : PopupMenu1;
        MenuItem& added = parent.add(std::move(item));
        if (!inSubmenu) {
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
    syncMenuMarks();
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

std::string MainForm::configPath() const {
    return configFilePath(DataFolda);
}

void MainForm::FormCreate() {
    const char delim = p_.folders.pathDelimiter();
    const std::string exe = p_.folders.executablePath();
    Folda = folderPart(exe, delim);
    if (Folda.empty()) {
        Folda = std::string(1, delim);
    }
    DataFolda = dataFolderPath(p_.folders.documentsFolder(), delim);
    p_.folders.createFolders(DataFolda.substr(0, DataFolda.size() - 1));

    IsStart = true;

    // An error of the shell's shortcut object ends the detection, not the creation: the form
    // must come up whole, with the error shown.
    startUp_ = std::make_unique<StartUpRegistration>(p_.shortcuts, exe, delim);
    StartUpDetection found;
    try {
        found = startUp_->DetectStartUp(p_.folders.commandLineArguments());
    } catch (const std::exception& e) {
        p_.dialogs.showError(e.what());
    }
    BtnStartUp->setCaption(found.registered ? startup::kRemoveCaption : startup::kRegisterCaption);
    startMode_ = found.startUpLaunch ? StartMode::StartUp : StartMode::Normal;

    // A start-up launch waits one minute before the buttons become usable. The stored hint
    // stands until the second tick, which starts the countdown.
    TrayIcon1.setHint(startMode_ == StartMode::StartUp ? "起動中...3分後から操作できます。"
                                                       : "起動中...");

    makeIntervalItems();
    LoadSettings();
    layOutInitially();

    reminders_.reset();
    if (startMode_ == StartMode::StartUp) {
        clock_.markAppStart(now());
    }
    Timer1.setEnabled(true);
}

void MainForm::FormDestroy() {
    p_.voice.releaseEngine();
    // What the library posted while releasing runs now, while its code is still loaded.
    p_.host.processMessages();
    p_.voice.unloadLibrary();
}

void MainForm::LoadSettings() {
    SettingsFile file(p_.iniFiles.open(configPath()), p_.locale);
    const std::optional<StoredSettings> s = file.load(now());
    if (!s) {
        return;
    }
    clock_.restore(s->clock);
    options_ = s->reminders;
    power_.options() = s->power;
    syncMenuMarks();
    if (s->conversionWriteFailed) {
        p_.dialogs.showMessage(settingsWriteErrorText(file.path()));
    }
}

void MainForm::FormCloseQuery(bool& /*canClose*/) {
    // The program closes all the same: an unwritable file must not keep it (or the session)
    // alive.
    saveClock();
}

// A session end right after our own close asks again; the user is told once.
void MainForm::saveClock() {
    SettingsFile file(p_.iniFiles.open(configPath()), p_.locale);
    if (!file.saveClock(clock_.kept(), now()) && !closeFailureShown_) {
        closeFailureShown_ = true;
        p_.dialogs.showMessage(settingsWriteErrorText(file.path()));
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
    // The panel's labels were left alone while it was collapsed: bring them up to date now.
    if (shown_) {
        const ClockValues& v = clock();
        ShowElapsedTime(v.TempSystemStartTime > 0 ? v.TempSystemStartTime : v.SystemStartTime);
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

// Runs on every tick of Timer1 (500 ms), on the GUI thread. The message pass in the middle
// may run a power event, a menu command or a nested tick.
void MainForm::Timer1Timer() {
    if (IsStart) {
        IsStart = false;
        clock_.startProvisional(now(), p_.clock.uptimeMilliseconds());
        if (clock().TempSystemStartTime > 0) {
            ShowElapsedTime(clock().TempSystemStartTime);
        }
        BtnMinimize->setEnabled(true);
        if (startMode_ == StartMode::Normal) {
            DetermineStartTimes();
            HideTaskbarButton();
        }
        return;
    }

    if (const std::uint64_t zoneChanges = p_.clock.zoneChanges(); zoneChanges != zoneChanges_) {
        zoneChanges_ = zoneChanges;
        clock_.zoneChanged(p_.installDate);
    }
    clock_.followWallClock(now(), p_.clock.uptimeMilliseconds());
    if (startMode_ == StartMode::StartUp) {
        if (const auto minutesLeft = startUpMinutesLeft(clock().AppStartTime, now())) {
            TrayIcon1.setHint(startUpWaitHint(*minutesLeft));
            if (clock().TempSystemStartTime > 0) {
                ShowElapsedTime(clock().TempSystemStartTime);
            }
            return;
        }
        if (!GettingSystemStartTimeOnStartup) {
            GettingSystemStartTimeOnStartup = true;
            DetermineStartTimes();
        }
    }

    // Until the boot time is known the provisional one is shown and nothing is notified.
    if (clock().TempSystemStartTime > 0) {
        ShowElapsedTime(clock().TempSystemStartTime);
        return;
    }
    if (clock().SystemStartTime <= 0) {
        return;
    }
    clock_.settle(now());
    const auto refreshesBefore = displayRefreshes_;
    ShowElapsedTime(clock().SystemStartTime);
    // Lets the window paint the new texts before a notice may block it; a tick that changed
    // nothing has nothing to paint.
    if (displayRefreshes_ != refreshesBefore) {
        p_.host.processMessages();
    }
    CheckNotifications(now());
}

// Runs once per run, from the tick driver. A failing source counts as having found nothing:
// its error is shown once and the window still becomes operable.
void MainForm::DetermineStartTimes() {
    StartTimeSources sources{p_.clock, p_.installDate, p_.resumeEvents, p_.logonSessions,
                             p_.workHistory};
    if (const auto failure = clock_.determine(sources, startMode_)) {
        p_.dialogs.showMessage(*failure);
    }
    if (clock().SystemStartTime > 0) {
        TrayIcon1.setPopupMenu(&PopupMenu1);
    }
    GroupBoxPower->setEnabled(true);
    BtnStartUp->setEnabled(true);
    BtnMinimize->setEnabled(true);
    BtnClose->setEnabled(true);
    BtnExpand->setEnabled(true);
    TrayIcon1.setHint("Mirokane?");
    HideTaskbarButton();
}

void MainForm::WMPowerBroadcast(PowerEvent event) {
    switch (event) {
        case PowerEvent::Suspend:
            clock_.suspend(now(), p_.clock.suspendedMilliseconds());
            Timer1.setEnabled(false);
            break;
        case PowerEvent::Resume:
            // The clock may have been set, or its zone changed, during the sleep: the noted
            // times follow it first, so the resume is taken in the same terms.
            clock_.followWallClock(now(), p_.clock.uptimeMilliseconds());
            clock_.resume(now(), p_.clock.suspendedMilliseconds());
            // The hourly reminders count again from the new work start.
            reminders_.rearmHourly();
            Timer1.setEnabled(true);
            // A power cut later must not take the sleep with it. Before the boot is known the
            // values kept from the last run stay as they are.
            if (clock().SystemStartTime > 0) {
                saveClock();
            }
            break;
        case PowerEvent::Other:
            break;
    }
}

// Refreshes the texts, the tray hint and the lower half of the window. It only reads the clock
// account: the tick settles it first. The texts are built only when what they show has changed
// (the timer fires twice a second, the seconds move once); the labels of the collapsed panel
// and of a minimised window wait until they can be seen.
void MainForm::ShowElapsedTime(DateTime bootTime) {
    const ClockValues& v = clock();
    const DateTime at = now();
    const bool full = bootTime == v.SystemStartTime;
    const bool windowShown = Window.windowState() == WindowState::Normal;
    const bool panelShown = windowShown && Panel1->visible();
    const bool installKnown = v.WindowsInstallTime > 0;
    const DisplayInputs inputs{
        .bootTime = bootTime,
        .installTime = panelShown ? v.WindowsInstallTime : 0,
        .sinceBoot = secondsBetween(bootTime, at),
        .sinceWorkStart = full ? secondsBetween(v.SleepEndTime, at) : 0,
        .sleepingSeconds = full ? v.TotalSleepingSeconds : 0,
        .sinceInstall = panelShown && installKnown ? secondsBetween(v.WindowsInstallTime, at) : 0,
        .full = full,
        .windowShown = windowShown,
        .panelShown = panelShown};
    if (shown_ != inputs) {
        shown_ = inputs;
        ++displayRefreshes_;
        showTexts(inputs, at);
    }
    if (windowShown) {
        layOutBelowTexts();
    }
}

void MainForm::showTexts(const DisplayInputs& in, DateTime at) {
    TextBuffers& t = texts_;
    t.running.clear();
    appendRunningTimeText(t.running, SplitElapsed(in.bootTime, at));
    if (in.full) {
        t.work.clear();
        appendWorkStartText(t.work, in.sinceWorkStart, p_.workHistory);
        t.scratch.clear();
        appendTrayHintText(t.scratch, t.running, t.work);
        TrayIcon1.setHint(t.scratch);
    }
    if (!in.windowShown) {
        return;
    }

    t.scratch.clear();
    t.scratch += "PC起動から　　　";
    t.scratch += t.running;
    if (in.full) {
        t.scratch += "\r\nPC作業開始から　";
        t.scratch += t.work;
    }
    Label1->setCaption(t.scratch);
    if (!in.panelShown) {
        return;
    }

    if (in.full) {
        t.scratch.clear();
        appendWorkingTimeText(t.scratch, in.sinceBoot - in.sleepingSeconds);
        LblWorkTime->setCaption(t.scratch);
        if (t.bootDate != in.bootTime) {
            t.bootDate = in.bootTime;
            LblSystemStartTime->setCaption(systemStartTimeText(in.bootTime, p_.locale));
        }
    }
    const InstallTexts& install = installTexts(p_.installedSystem);
    if (in.installTime > 0) {
        t.scratch.clear();
        appendInstallAgeText(t.scratch, install, SplitElapsed(in.installTime, at));
        LblAfterInstallTime->setCaption(t.scratch);
        if (t.installDate != in.installTime) {
            t.installDate = in.installTime;
            LblInstallTime->setCaption(installDateText(install, in.installTime, p_.locale));
        }
        Panel1->setWidth(std::max(LblInstallTime->width(), LblAfterInstallTime->width()) + 10);
    } else {
        LblAfterInstallTime->setCaption(install.unknownAge);
        LblInstallTime->setCaption(install.unknownDate);
        t.installDate = 0;
    }
}

// Places the panel's labels under each other and the buttons under the panel or, while it is
// collapsed, under the expand button. Every setter leaves an equal value alone.
void MainForm::layOutBelowTexts() {
    if (shown_ && shown_->full) {
        LblSystemStartTime->setTop(LblWorkTime->top() + LblWorkTime->height() + 5);
    }
    LblAfterInstallTime->setTop(LblSystemStartTime->top() + LblSystemStartTime->height() + 5);
    LblInstallTime->setTop(LblAfterInstallTime->top() + LblAfterInstallTime->height() + 5);
    Panel1->setHeight(LblInstallTime->top() + LblInstallTime->height() + 5);

    const Control& above = Panel1->visible() ? static_cast<const Control&>(*Panel1) : *BtnExpand;
    BtnClose->setTop(above.top() + above.height() + 10);
    BtnMinimize->setTop(BtnClose->top());
    BtnStartUp->setTop(BtnClose->top());
    Window.setClientHeight(BtnClose->top() + BtnClose->height() + 10);
    if (BtnClose->left() + BtnClose->width() < Panel1->left() + Panel1->width()) {
        Window.setClientWidth(Panel1->width() + 5);
    } else {
        Window.setClientWidth(BtnClose->left() + BtnClose->width() + 5);
    }
}

void MainForm::CheckNotifications(DateTime at) {
    if (const auto daily = reminders_.takeDaily(options_, clock().SystemStartTime, at)) {
        ShowNotice(*daily, options_.styles, p_.voice, p_.dialogs, *this);
    }
    if (const auto hourly = reminders_.takeHourly(options_, clock().SleepEndTime, at)) {
        ShowNotice(*hourly, options_.styles, p_.voice, p_.dialogs, *this);
    }
}

void MainForm::bringBackCentred() {
    Window.setWindowState(WindowState::Normal);
    const TextSize screen = p_.host.screenSize();
    const TextSize outer = p_.host.outerSize();
    Window.setPosition((screen.width - outer.width) / 2, (screen.height - outer.height) / 2);
    p_.host.show();
    p_.host.setForeground();
}

void MainForm::showBalloon(const std::string& title, const std::string& text) {
    TrayIcon1.balloonTitle = title;
    TrayIcon1.balloonHint = text;
    TrayIcon1.showBalloonHint();
}

// --- Options ---------------------------------------------------------------------------------

// The menu's marks are drawn from the options, never read back from it.
void MainForm::syncMenuMarks() {
    MenuShowHourMsg->setChecked(options_.hourly);
    if (MenuItem* interval = MenuMsgHour[static_cast<std::size_t>(options_.interval)]) {
        interval->setChecked(true);
    }
    MenuShowRunedMsg->setChecked(options_.daily);
    MenuMsgBox->setChecked(options_.styles.msgBox);
    MenuBalloonHint->setChecked(options_.styles.balloonHint);
    MenuVoice->setChecked(options_.styles.voice);
    MenuNoShowDialogOnPower->setChecked(power_.options().noShowDialogOnPower);
    MenuNoShowInfoWindowOnResume->setChecked(power_.options().noShowInfoWindowOnResume);
}

// The option keeps its new value even when the file refuses it; the user is told.
void MainForm::saveOption(Option option, int value) {
    syncMenuMarks();
    SettingsFile file(p_.iniFiles.open(configPath()), p_.locale);
    if (!file.saveOption(option, value, now())) {
        p_.dialogs.showMessage(settingsWriteErrorText(file.path()));
    }
}

void MainForm::MenuShowHourMsgClick() {
    options_.hourly = !options_.hourly;
    saveOption(Option::ShowHourMsg, options_.hourly);
}

void MainForm::MenuMsgHourClick(MenuItem& sender) {
    if (sender.tag < 1 || sender.tag > 5) {
        return;
    }
    options_.interval = sender.tag;
    saveOption(Option::Interval, options_.interval);
}

void MainForm::MenuShowRunedMsgClick() {
    options_.daily = !options_.daily;
    saveOption(Option::ShowRunedMsg, options_.daily);
}

void MainForm::MenuMsgBoxClick() {
    options_.styles.msgBox = !options_.styles.msgBox;
    saveOption(Option::MsgBox, options_.styles.msgBox);
}

void MainForm::MenuBalloonHintClick() {
    options_.styles.balloonHint = !options_.styles.balloonHint;
    saveOption(Option::BalloonHint, options_.styles.balloonHint);
}

void MainForm::MenuVoiceClick() {
    options_.styles.voice = !options_.styles.voice;
    saveOption(Option::Voice, options_.styles.voice);
}

void MainForm::MenuNoShowDialogOnPowerClick() {
    PowerOptions& o = power_.options();
    o.noShowDialogOnPower = !o.noShowDialogOnPower;
    saveOption(Option::NoShowDialogOnPower, o.noShowDialogOnPower);
}

void MainForm::MenuNoShowInfoWindowOnResumeClick() {
    PowerOptions& o = power_.options();
    o.noShowInfoWindowOnResume = !o.noShowInfoWindowOnResume;
    saveOption(Option::NoShowInfoWindowOnResume, o.noShowInfoWindowOnResume);
}

// --- Power and start-up ----------------------------------------------------------------------

void MainForm::BtnRebootClick(Button& sender) {
    if (const auto action = findPowerAction(sender.name())) {
        power_.press(*action, sender.caption(), *this);
    }
}

void MainForm::PowerAnswered(PowerRequestResult result) {
    power_.answered(result, *this);
}

void MainForm::prepareForSleep(bool minimise) {
    handOver_ = {
        .sleepStartBefore = clock_.beginRequestedSleep(now(), p_.clock.suspendedMilliseconds()),
        .timerWasRunning = Timer1.enabled(),
        .windowState = Window.windowState()};
    Timer1.setEnabled(false);
    if (minimise) {
        Window.setWindowState(WindowState::Minimized);
    }
}

void MainForm::sleepRefused() {
    clock_.cancelRequestedSleep(handOver_.sleepStartBefore);
    Timer1.setEnabled(handOver_.timerWasRunning);
    Window.setWindowState(handOver_.windowState);
}

void MainForm::closeForSessionEnd() {
    p_.host.close();
}

void MainForm::BtnStartUpClick() {
    // The caption is the only record of the registration while the program runs.
    if (BtnStartUp->caption() == startup::kRegisterCaption) {
        if (startUp_->registerProgram()) {
            p_.dialogs.showMessage("スタートアップに登録しました。");
            BtnStartUp->setCaption(startup::kRemoveCaption);
        } else {
            p_.dialogs.showMessage("スタートアップに登録できませんでした。");
        }
        return;
    }
    if (startUp_->removeProgram()) {
        p_.dialogs.showMessage("スタートアップから削除しました。");
        BtnStartUp->setCaption(startup::kRegisterCaption);
    } else {
        p_.dialogs.showMessage("スタートアップから削除できませんでした。");
    }
}

}  // namespace mk

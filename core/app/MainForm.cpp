#include "core/app/MainForm.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/app/StoredForm.h"
#include "core/app/StoredSettings.h"
#include "core/clock/ElapsedText.h"
#include "core/clock/StartTimeRules.h"
#include "core/common/WholeUnits.h"
#include "core/settings/SettingsFile.h"

namespace mk {

MainForm::MainForm(AppPlatform platform) : p_(std::move(platform)), power_(p_.power, p_.dialogs) {
    buildStoredForm();
    buildMenu();
    bindHandlers();
    syncMenuMarks();
}

int MainForm::scaled(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * static_cast<double>(p_.dpi) / 96.0));
}

void MainForm::buildStoredForm() {
    Window.color = colors::BtnFace;
    Window.font = FontSpec{
        .family = "Tahoma", .pixelSize = scaled(11), .bold = false, .color = colors::WindowText};
    Window.setClientSize(scaled(467), scaled(309));

    for (const StoredControl& s : mainFormControls()) {
        Control* parent = std::visit(
            [&](auto slot) -> Control* {
                if constexpr (std::is_same_v<decltype(slot), std::monostate>) {
                    return nullptr;
                } else {
                    return (controls.*slot).get();
                }
            },
            s.parent);
        const Rect r{scaled(s.bounds.left), scaled(s.bounds.top), scaled(s.bounds.width),
                     scaled(s.bounds.height)};
        Control& c = std::visit(
            [&](auto slot) -> Control& {
                auto& owner = controls.*slot;
                using T = typename std::remove_reference_t<decltype(owner)>::element_type;
                if constexpr (std::is_same_v<T, Label>) {
                    owner = std::make_unique<Label>(
                        s.name, parent, r, s.caption, &p_.metrics,
                        s.autoSize ? LabelSize::ToCaption : LabelSize::Fixed,
                        s.wordWrap ? LabelWrap::Words : LabelWrap::None);
                } else if constexpr (std::is_same_v<T, Panel>) {
                    owner = std::make_unique<Panel>(s.name, parent, r);
                } else {
                    owner = std::make_unique<T>(s.name, parent, r, s.caption);
                }
                return *owner;
            },
            s.member);
        FontSpec font = s.font;
        font.pixelSize = scaled(font.pixelSize);
        c.setFont(font);
        c.setColor(s.color);
        c.setEnabled(s.enabled);
        c.setVisible(s.visible);
        c.setHint(s.hint);
        c.setShowHint(s.showHint);
        c.setTabOrder(s.tabOrder);
        if (auto* label = dynamic_cast<Label*>(&c); label != nullptr && label->autoSize()) {
            label->adjustSize();
            autoSized_.push_back(label);
        }
        Window.controls().push_back(&c);
    }
    const InstallTexts& install = installTexts(p_.installedSystem);
    controls.LblAfterInstallTime->setCaption(install.initialAge);
    controls.LblInstallTime->setCaption(install.initialDate);
}

void MainForm::buildMenu() {
    MenuItem* submenu = &PopupMenu1;
    for (const StoredMenuItem& s : mainFormMenu()) {
        auto item = std::make_unique<MenuItem>(s.name, s.caption, s.command);
        item->groupIndex = s.groupIndex;
        item->radioItem = s.mark == MenuMark::Radio;
        item->autoCheck = s.autoCheck;
        item->tag = s.tag;
        const bool inSubmenu = s.level == MenuLevel::Submenu;
        MenuItem& parent = inSubmenu ? *submenu : PopupMenu1;
        MenuItem& added = parent.add(std::move(item));
        menu.*s.member = &added;
        if (!std::holds_alternative<std::monostate>(s.option)) {
            optionItems_.push_back({.item = &added, .option = s.option});
        }
        if (!inSubmenu) {
            submenu = &added;
        }
    }
}

void MainForm::bindHandlers() {
    controls.BtnMinimize->onClick = [this] { BtnMinimizeClick(); };
    controls.BtnClose->onClick = [this] { BtnCloseClick(); };
    controls.BtnStartUp->onClick = [this] { BtnStartUpClick(); };
    controls.BtnExpand->onClick = [this] { BtnExpandClick(); };
    for (const StoredControl& s : mainFormControls()) {
        if (s.power) {
            auto& b = static_cast<Button&>(controlOf(controls, s.member));
            b.onClick = [this, &b] { BtnRebootClick(b); };
        }
    }
    Timer1.onTimer = [this] { Timer1Timer(); };
    Timer1.onShown = [this] { deliverDueNotices(); };
    TrayIcon1.onClick = [this] { TrayIcon1Click(); };

    for (const OptionItem& o : optionItems_) {
        o.item->onClick = [this](MenuItem& sender) { MenuOptionClick(sender); };
    }
    menu.MenuShowMainForm->onClick = [this](MenuItem&) { TrayIcon1Click(); };
    menu.MenuHelp->onClick = [this](MenuItem&) { MenuHelpClick(); };
    menu.MenuVersion->onClick = [this](MenuItem&) { MenuVersionClick(); };
    menu.MenuEnd->onClick = [this](MenuItem&) { MenuEndClick(); };
}

// The four more intervals show the same option as MenuMsgHour0, each with its hours as tag.
void MainForm::makeIntervalItems() {
    menu.MenuMsgHour[1] = menu.MenuMsgHour0;
    const auto first = std::ranges::find(optionItems_, menu.MenuMsgHour0, &OptionItem::item);
    const OptionSlot interval = first->option;
    for (int n = 2; n <= 5; ++n) {
        const std::string digits = std::to_string(n);
        auto item = std::make_unique<MenuItem>("", digits + "時間ごと(&" + digits + ")",
                                               cmd::MsgHour1 + n - 1);
        item->radioItem = true;
        item->groupIndex = 1;
        item->tag = n;
        item->onClick = [this](MenuItem& sender) { MenuOptionClick(sender); };
        menu.MenuMsgHour[n] = &menu.MenuMsgHourInterval->add(std::move(item));
        optionItems_.push_back({.item = menu.MenuMsgHour[n], .option = interval});
    }
    syncMenuMarks();
}

// The labels that take their caption's size are measured here, in layout, once per change.
void MainForm::measureTexts() {
    for (Label* label : autoSized_) {
        label->adjustSize();
    }
}

void MainForm::layOutInitially() {
    measureTexts();
    // The margins 10 and 5 are plain pixel counts, not scaled with the resolution.
    const int clientWidth = controls.GroupBoxPower->left() + controls.GroupBoxPower->width() + 10;
    Window.setClientWidth(clientWidth);
    controls.Panel1->setWidth(clientWidth);
    controls.BtnClose->setLeft(clientWidth - controls.BtnClose->width() - 10);
    controls.BtnMinimize->setLeft(controls.BtnClose->left() - controls.BtnMinimize->width() - 10);
    controls.BtnStartUp->setLeft(controls.BtnMinimize->left() - controls.BtnStartUp->width() - 10);
    controls.BtnClose->setTop(controls.GroupBoxPower->top() + controls.GroupBoxPower->height() +
                              10);
    controls.BtnMinimize->setTop(controls.BtnClose->top());
    controls.BtnStartUp->setTop(controls.BtnClose->top());
    controls.Panel1->setTop(controls.GroupBoxPower->top() + controls.GroupBoxPower->height() + 5);
    Window.setClientHeight(controls.BtnClose->top() + controls.BtnClose->height() + 10);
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
    controls.BtnStartUp->setCaption(startUpCaption(startUp_->state()));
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
    IIniStore& store = p_.iniFiles.open(configPath());
    const std::optional<StoredSettings> s = loadStoredSettings(store, p_.locale, now());
    if (!s) {
        return;
    }
    clock_.restore(s->clock);
    options_ = s->reminders;
    power_.options() = s->power;
    syncMenuMarks();
    if (s->conversionWriteFailed) {
        p_.dialogs.showMessage(settingsWriteErrorText(store.path()));
    }
}

void MainForm::FormCloseQuery(bool& /*canClose*/) {
    // The program closes all the same: an unwritable file must not keep it (or the session)
    // alive. A program that slept since its last tick may not have seen the wall clock set:
    // the kept times follow it first.
    clock_.followWallClock(now(), p_.clock.uptimeMilliseconds());
    saveClock();
}

// A session end right after our own close asks again; the user is told once.
void MainForm::saveClock() {
    SettingsFile file(p_.iniFiles.open(configPath()), p_.locale);
    if (!file.writeAll(clock_.kept(), now()) && !closeFailureShown_) {
        closeFailureShown_ = true;
        p_.dialogs.showMessage(settingsWriteErrorText(file.path()));
    }
}

void MainForm::HideTaskbarButton() {
    p_.taskbar.hideButton();
}

void MainForm::TrayIcon1Click() {
    p_.host.show();
    p_.host.setForeground();
    Window.setWindowState(WindowState::Normal);
    p_.host.processMessages();
    HideTaskbarButton();
}

void MainForm::BtnExpandClick() {
    if (controls.Panel1->visible()) {
        controls.Panel1->setVisible(false);
        controls.BtnExpand->setCaption("▼");
        controls.BtnExpand->setHint("その他の情報を表示します");
    } else {
        controls.Panel1->setVisible(true);
        controls.BtnExpand->setCaption("▲");
        controls.BtnExpand->setHint("その他の情報を隠します");
    }
    // The panel's labels were left alone while it was collapsed: bring them up to date now.
    if (shown_) {
        showKnownBootTime();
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

// Runs on every tick of Timer1, on the GUI thread: it only updates the models, and plans the
// next tick as it ends. The notices it finds due are delivered once the window shows the tick
// (deliverDueNotices).
void MainForm::Timer1Timer() {
    lastTickMs_ = toMilliseconds(now());
    windowShownAtTick_ = Window.windowState() == WindowState::Normal;
    tipAtTick_ = tip_;
    struct PlanOnReturn {
        MainForm& form;
        ~PlanOnReturn() { form.replan(); }
    } planOnReturn{*this};
    if (IsStart) {
        IsStart = false;
        clock_.startProvisional(now(), p_.clock.uptimeMilliseconds());
        showKnownBootTime();
        controls.BtnMinimize->setEnabled(true);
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
            showKnownBootTime();
            return;
        }
        if (!GettingSystemStartTimeOnStartup) {
            GettingSystemStartTimeOnStartup = true;
            DetermineStartTimes();
        }
    }

    // Until the boot time is determined the provisional one is shown and nothing is notified.
    const std::optional<ShownBoot> boot = bootTimeToShow();
    if (!boot || boot->provisional) {
        showKnownBootTime();
        return;
    }
    clock_.settle(now());
    ShowElapsedTime(boot->time);
    // A notice may hold the window up: it waits until the window shows this tick's texts.
    noticesDueAt_ = now();
}

void MainForm::deliverDueNotices() {
    if (const auto at = std::exchange(noticesDueAt_, std::nullopt)) {
        CheckNotifications(*at);
    }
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
    controls.GroupBoxPower->setEnabled(true);
    controls.BtnStartUp->setEnabled(true);
    controls.BtnMinimize->setEnabled(true);
    controls.BtnClose->setEnabled(true);
    controls.BtnExpand->setEnabled(true);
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
            replan();  // a resume without a suspend leaves the timer running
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

std::optional<MainForm::ShownBoot> MainForm::bootTimeToShow() const {
    const ClockValues& v = clock();
    if (v.TempSystemStartTime > 0) {
        return ShownBoot{.time = v.TempSystemStartTime, .provisional = true};
    }
    if (v.SystemStartTime > 0) {
        return ShownBoot{.time = v.SystemStartTime, .provisional = false};
    }
    return std::nullopt;
}

void MainForm::showKnownBootTime() {
    if (const auto boot = bootTimeToShow()) {
        ShowElapsedTime(boot->time);
    }
}

// Refreshes the texts, the tray hint and the lower half of the window. It only reads the clock
// account: the tick settles it first. The texts are built only when what they show has changed
// (a tick may come for the turn of another text's seconds); the labels of the collapsed panel
// and of a minimised window wait until they can be seen.
void MainForm::ShowElapsedTime(DateTime bootTime) {
    const ClockValues& v = clock();
    const DateTime at = now();
    const bool full = bootTime == v.SystemStartTime;
    const bool windowShown = Window.windowState() == WindowState::Normal;
    const bool panelShown = windowShown && controls.Panel1->visible();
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
    controls.Label1->setCaption(t.scratch);
    if (!in.panelShown) {
        return;
    }

    if (in.full) {
        t.scratch.clear();
        appendWorkingTimeText(t.scratch, in.sinceBoot - in.sleepingSeconds);
        controls.LblWorkTime->setCaption(t.scratch);
        if (t.bootDate != in.bootTime) {
            t.bootDate = in.bootTime;
            controls.LblSystemStartTime->setCaption(systemStartTimeText(in.bootTime, p_.locale));
        }
    }
    const InstallTexts& install = installTexts(p_.installedSystem);
    if (in.installTime > 0) {
        t.scratch.clear();
        appendInstallAgeText(t.scratch, install, SplitElapsed(in.installTime, at));
        controls.LblAfterInstallTime->setCaption(t.scratch);
        if (t.installDate != in.installTime) {
            t.installDate = in.installTime;
            controls.LblInstallTime->setCaption(
                installDateText(install, in.installTime, p_.locale));
        }
    } else {
        controls.LblAfterInstallTime->setCaption(install.unknownAge);
        controls.LblInstallTime->setCaption(install.unknownDate);
        t.installDate = 0;
    }
}

// Places the panel's labels under each other and the buttons under the panel or, while it is
// collapsed, under the expand button. Every setter leaves an equal value alone.
void MainForm::layOutBelowTexts() {
    measureTexts();
    if (shown_ && shown_->installTime > 0) {
        controls.Panel1->setWidth(
            std::max(controls.LblInstallTime->width(), controls.LblAfterInstallTime->width()) + 10);
    }
    if (shown_ && shown_->full) {
        controls.LblSystemStartTime->setTop(controls.LblWorkTime->top() +
                                            controls.LblWorkTime->height() + 5);
    }
    controls.LblAfterInstallTime->setTop(controls.LblSystemStartTime->top() +
                                         controls.LblSystemStartTime->height() + 5);
    controls.LblInstallTime->setTop(controls.LblAfterInstallTime->top() +
                                    controls.LblAfterInstallTime->height() + 5);
    controls.Panel1->setHeight(controls.LblInstallTime->top() + controls.LblInstallTime->height() +
                               5);

    const Control& above = controls.Panel1->visible()
                               ? static_cast<const Control&>(*controls.Panel1)
                               : *controls.BtnExpand;
    controls.BtnClose->setTop(above.top() + above.height() + 10);
    controls.BtnMinimize->setTop(controls.BtnClose->top());
    controls.BtnStartUp->setTop(controls.BtnClose->top());
    Window.setClientHeight(controls.BtnClose->top() + controls.BtnClose->height() + 10);
    if (controls.BtnClose->left() + controls.BtnClose->width() <
        controls.Panel1->left() + controls.Panel1->width()) {
        Window.setClientWidth(controls.Panel1->width() + 5);
    } else {
        Window.setClientWidth(controls.BtnClose->left() + controls.BtnClose->width() + 5);
    }
}

// A notice's box runs its own loop: the next tick is planned before it opens, so that the
// display keeps going behind it.
void MainForm::CheckNotifications(DateTime at) {
    if (const auto daily = reminders_.takeDaily(options_, clock().SystemStartTime, at)) {
        replan();
        ShowNotice(*daily, options_.styles, p_.voice, p_.dialogs, *this);
    }
    if (const auto hourly = reminders_.takeHourly(options_, clock().SleepEndTime, at)) {
        replan();
        ShowNotice(*hourly, options_.styles, p_.voice, p_.dialogs, *this);
    }
}

void MainForm::replan() {
    // Before the first tick the stored interval stands.
    if (!Timer1.enabled() || IsStart) {
        return;
    }
    const Wake wake = nextWake(wakeInputs());
    Timer1.planNext(wake.atMs, wake.delayMs);
}

void MainForm::TrayTipChanged(TipState state) {
    tip_ = state;
    replan();
}

// What the next tick waits for: the turns of the seconds shown where they can be seen, the
// notices, and the end of a start-up launch's wait. Reads the account as the last tick left it.
WakeInputs MainForm::wakeInputs() {
    const ClockValues& v = clock();
    const auto ms = [](DateTime t) { return t > 0 ? toMilliseconds(t) : std::int64_t{0}; };
    WakeInputs in{.nowMs = toMilliseconds(now()),
                  .lastTickMs = lastTickMs_,
                  .windowShown = Window.windowState() == WindowState::Normal,
                  .tip = tip_,
                  .windowShownAtLastTick = windowShownAtTick_,
                  .tipAtLastTick = tipAtTick_};
    const std::optional<ShownBoot> boot = bootTimeToShow();
    if (!boot) {
        return in;
    }
    if (boot->provisional) {
        // Only the running time is shown; the tray's hint is the wait's.
        in.windowOrigins = {ms(boot->time), 0, 0};
        if (startMode_ == StartMode::StartUp && !GettingSystemStartTimeOnStartup) {
            in.dueMs = ms(startUpWaitEnd(v.AppStartTime));
        }
        return in;
    }
    in.textsBehind = !shown_ || !shown_->full;
    const bool panelShown = controls.Panel1->visible();
    in.windowOrigins = {ms(boot->time), ms(v.SleepEndTime),
                        panelShown ? ms(v.WindowsInstallTime) : 0};
    in.tipOrigins = {ms(boot->time), ms(v.SleepEndTime)};
    const DateTime at = now();
    for (const auto due : {reminders_.nextDailyAt(options_, v.SystemStartTime, at),
                           reminders_.nextHourlyAt(options_, v.SleepEndTime, at)}) {
        if (due) {
            in.dueMs = std::min(in.dueMs.value_or(ms(*due)), ms(*due));
        }
    }
    return in;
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

template <>
ReminderOptions& MainForm::optionsOf<ReminderOptions>() {
    return options_;
}
template <>
DeliveryStyles& MainForm::optionsOf<DeliveryStyles>() {
    return options_.styles;
}
template <>
PowerOptions& MainForm::optionsOf<PowerOptions>() {
    return power_.options();
}

// The menu's marks are drawn from the options, never read back from it.
void MainForm::syncMenuMarks() {
    for (const OptionItem& o : optionItems_) {
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    using M = MemberOf<decltype(member)>;
                    const auto value = optionsOf<typename M::Class>().*member;
                    if constexpr (std::is_same_v<typename M::Type, bool>) {
                        o.item->setChecked(value);
                    } else if (value == o.item->tag) {
                        o.item->setChecked(true);
                    }
                }
            },
            o.option);
    }
}

// The option keeps its new value even when the file refuses it; the user is told.
void MainForm::MenuOptionClick(MenuItem& sender) {
    const auto found = std::ranges::find(optionItems_, &sender, &OptionItem::item);
    if (found == optionItems_.end()) {
        return;
    }
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                using M = MemberOf<decltype(member)>;
                auto& options = optionsOf<typename M::Class>();
                const auto& row = optionRow(member);
                if constexpr (std::is_same_v<typename M::Type, bool>) {
                    options.*member = !(options.*member);
                } else if (row.accepts(sender.tag)) {
                    options.*member = sender.tag;
                } else {
                    return;
                }
                syncMenuMarks();
                SettingsFile file(p_.iniFiles.open(configPath()), p_.locale);
                if (!file.write(row, options, now())) {
                    p_.dialogs.showMessage(settingsWriteErrorText(file.path()));
                }
            }
        },
        found->option);
}

// --- Power and start-up ----------------------------------------------------------------------

void MainForm::BtnRebootClick(Button& sender) {
    for (const StoredControl& s : mainFormControls()) {
        if (s.power && &controlOf(controls, s.member) == &sender) {
            power_.press(*s.power, sender.caption(), *this);
        }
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
    if (startUp_->state() == StartUpState::NotRegistered) {
        p_.dialogs.showMessage(startUp_->registerProgram()
                                   ? "スタートアップに登録しました。"
                                   : "スタートアップに登録できませんでした。");
    } else {
        p_.dialogs.showMessage(startUp_->removeProgram()
                                   ? "スタートアップから削除しました。"
                                   : "スタートアップから削除できませんでした。");
    }
    controls.BtnStartUp->setCaption(startUpCaption(startUp_->state()));
}

}  // namespace mk

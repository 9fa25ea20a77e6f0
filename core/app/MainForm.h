#pragma once
// The main window: it composes the subsystems (the clock account, the reminders, the settings
// file, the power buttons, the start-up registration) and holds the stored form's controls.
// Its handlers keep the names the whole program knows them by and delegate to the subsystems.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/AppPlatform.h"
#include "core/app/StoredForm.h"
#include "core/app/WakePlan.h"
#include "core/clock/ClockAccount.h"
#include "core/forms/Controls.h"
#include "core/forms/Menu.h"
#include "core/notify/NoticeDelivery.h"
#include "core/notify/Reminders.h"
#include "core/power/PowerOperations.h"
#include "core/settings/SettingsFile.h"
#include "core/startup/StartUpShortcut.h"

namespace mk {

// The system's power events, as the platform reports them.
enum class PowerEvent { Suspend, Resume, Other };

class MainForm : private INoticeWindow, private IPowerHost {
public:
    explicit MainForm(AppPlatform platform);
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // --- The stored form ---------------------------------------------------------------------
    Form Window{"Mirokane?"};
    MainControls controls;

    Timer Timer1{500};
    TrayIcon TrayIcon1;
    PopupMenu PopupMenu1{"PopupMenu1"};
    MainMenuItems menu;

    // --- Application shell -------------------------------------------------------------------
    void FormCreate();
    void FormDestroy();
    // The close-query path of every close; never refuses the close.
    void FormCloseQuery(bool& canClose);
    void BtnExpandClick();
    void BtnMinimizeClick();
    void BtnCloseClick();
    void MenuEndClick();
    void MenuHelpClick();
    void MenuVersionClick();
    void TrayIcon1Click();
    void HideTaskbarButton();

    // --- Run-time accounting -----------------------------------------------------------------
    void Timer1Timer();
    void DetermineStartTimes();
    void WMPowerBroadcast(PowerEvent event);
    // Shows the determined boot time in full, or the provisional one (first line only).
    void ShowElapsedTime(DateTime bootTime);

    // --- When the next tick comes --------------------------------------------------------------
    // Timer1 is single-shot: each tick plans the next for the instant something can change
    // where it is seen, or is due. The platform calls replan after each event it delivered (a
    // click, a menu choice, the window shown or hidden), and TrayTipChanged when the tray's tip
    // opens or closes where it can tell.
    void replan();
    void TrayTipChanged(TipState state);

    // --- Reminders ---------------------------------------------------------------------------
    void CheckNotifications(DateTime now);

    // --- Settings: each option click is written at once --------------------------------------
    // Every option item runs this: the option its row names changes, the marks are drawn again
    // and the option's key is written.
    void MenuOptionClick(MenuItem& sender);
    // The published handlers of the option items.
    void MenuShowHourMsgClick() { MenuOptionClick(*menu.MenuShowHourMsg); }
    void MenuMsgHourClick(MenuItem& sender) { MenuOptionClick(sender); }
    void MenuShowRunedMsgClick() { MenuOptionClick(*menu.MenuShowRunedMsg); }
    void MenuMsgBoxClick() { MenuOptionClick(*menu.MenuMsgBox); }
    void MenuBalloonHintClick() { MenuOptionClick(*menu.MenuBalloonHint); }
    void MenuVoiceClick() { MenuOptionClick(*menu.MenuVoice); }
    void MenuNoShowDialogOnPowerClick() { MenuOptionClick(*menu.MenuNoShowDialogOnPower); }
    void MenuNoShowInfoWindowOnResumeClick() {
        MenuOptionClick(*menu.MenuNoShowInfoWindowOnResume);
    }

    // --- Power and start-up ------------------------------------------------------------------
    void BtnRebootClick(Button& sender);
    // The system's answer to a power request that it took without waiting.
    void PowerAnswered(PowerRequestResult result);
    void BtnStartUpClick();

    // --- What the subsystems hold, for the backends and the tests ----------------------------
    const ClockValues& clock() const { return clock_.values(); }
    const ReminderOptions& reminderOptions() const { return options_; }
    const Reminders& reminders() const { return reminders_; }
    const PowerOptions& powerOptions() const { return power_.options(); }
    StartMode startMode() const { return startMode_; }
    const std::string& programFolder() const { return Folda; }
    const std::string& dataFolder() const { return DataFolda; }
    std::string configPath() const;

    // The stored 96-DPI geometry scaled to the window's resolution.
    int scaled(int designPixels) const;

private:
    void buildStoredForm();
    void buildMenu();
    void bindHandlers();
    void makeIntervalItems();
    void layOutInitially();
    void LoadSettings();
    void syncMenuMarks();
    // The value an option's member belongs to.
    template <class Options>
    Options& optionsOf();
    void saveClock();

    // What the shown texts were built from: a display with the same inputs builds nothing.
    struct DisplayInputs {
        DateTime bootTime = 0;
        DateTime installTime = 0;  // 0 while the panel cannot be seen
        std::int64_t sinceBoot = 0;
        std::int64_t sinceWorkStart = 0;
        std::int64_t sleepingSeconds = 0;
        std::int64_t sinceInstall = 0;
        bool full = false;
        bool windowShown = false;
        bool panelShown = false;
        friend bool operator==(const DisplayInputs&, const DisplayInputs&) = default;
    };
    // The boot time the display shows: the provisional one while it is known, else the
    // determined one; nothing while neither is.
    struct ShownBoot {
        DateTime time = 0;
        bool provisional = false;
    };
    std::optional<ShownBoot> bootTimeToShow() const;
    void showKnownBootTime();
    void showTexts(const DisplayInputs& inputs, DateTime at);
    void measureTexts();
    void layOutBelowTexts();
    // The second half of a tick: the reminders due at the tick, once its texts can be seen.
    void deliverDueNotices();
    DateTime now() { return p_.clock.now(); }
    WakeInputs wakeInputs();

    // INoticeWindow
    void bringBackCentred() override;
    void showBalloon(const std::string& title, const std::string& text) override;
    // IPowerHost
    void prepareForSleep(bool minimise) override;
    void sleepRefused() override;
    void closeForSessionEnd() override;

    AppPlatform p_;
    std::string Folda;      // the program's folder, with a trailing delimiter
    std::string DataFolda;  // the settings' folder, with a trailing delimiter

    ClockAccount clock_;
    StartMode startMode_ = StartMode::Normal;
    bool IsStart = false;  // the next tick is the first
    bool GettingSystemStartTimeOnStartup = false;
    std::uint64_t zoneChanges_ = 0;  // the clock's count of zone changes this tick has seen
    std::int64_t lastTickMs_ = 0;    // when the last tick ran, on the wall clock
    TipState tip_ = TipState::Unknown;
    bool windowShownAtTick_ = false;  // what the last tick could see
    TipState tipAtTick_ = TipState::Unknown;

    ReminderOptions options_;
    Reminders reminders_;
    // The menu's option items and the option each shows, in the menu's order.
    struct OptionItem {
        MenuItem* item = nullptr;
        OptionSlot option;
    };
    std::vector<OptionItem> optionItems_;
    PowerControl power_;
    std::unique_ptr<StartUpRegistration> startUp_;

    // What a sleep asked for by a power button changed, to undo when the system refuses it.
    struct SleepHandOver {
        DateTime sleepStartBefore = 0;
        bool timerWasRunning = false;
        WindowState windowState = WindowState::Normal;
    } handOver_;
    bool closeFailureShown_ = false;

    // The display's buffers, kept so that a steady tick allocates nothing.
    struct TextBuffers {
        std::string running;
        std::string work;
        std::string scratch;
        DateTime bootDate = 0;     // the boot time LblSystemStartTime shows
        DateTime installDate = 0;  // the install time LblInstallTime shows
    } texts_;
    std::optional<DisplayInputs> shown_;
    std::vector<Label*> autoSized_;         // the stored labels that take their caption's size
    std::optional<DateTime> noticesDueAt_;  // set by a tick that reached the reminders
};

}  // namespace mk

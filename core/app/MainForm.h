#pragma once
// The main window: owner of all state of the program. Its handlers are spread over the
// subsystem folders (clock/, notify/, settings/, power/, startup/); this header is the one place
// that names every field.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Platform.h"
#include "core/common/DateTime.h"
#include "core/common/FlagArray.h"
#include "core/forms/Controls.h"
#include "core/forms/Menu.h"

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

// Power broadcast codes handled by the sleep accounting.
namespace pbt {
inline constexpr unsigned ApmSuspend = 4;
inline constexpr unsigned ApmResumeSuspend = 7;
inline constexpr unsigned ApmResumeAutomatic = 18;
}  // namespace pbt

enum class NoticeKind { Daily, Hourly };

class MainForm {
public:
    explicit MainForm(MainPlatform platform);
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // --- The stored form ---------------------------------------------------------------------
    Form Window{"Mirokane?"};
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

    Timer Timer1{500};
    TrayIcon TrayIcon1;
    PopupMenu PopupMenu1{"PopupMenu1"};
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

    // --- Folders -----------------------------------------------------------------------------
    std::string Folda;
    std::string DataFolda;

    // --- Clock state -------------------------------------------------------------------------
    DateTime SystemStartTime = 0;
    DateTime TempSystemStartTime = 0;
    bool IsStart = false;
    std::int64_t TotalSleepingSeconds = 0;
    DateTime SleepStartTime = 0;
    DateTime SleepEndTime = 0;
    DateTime WindowsInstallTime = 0;
    bool IsStartUpStart = false;
    DateTime AppStartTime = 0;
    DateTime IniSystemStartTime = 0;
    bool IsVista = false;
    bool GettingSystemStartTimeOnStartup = false;
    DateTime LastLogOnTime = 0;
    FlagArray IsShowRunedMsg;
    FlagArray IsShowHourMsg;
    std::array<MenuItem*, 6> MenuMsgHour{};  // indexes 1 to 5

    // --- Start-up shortcut -------------------------------------------------------------------
    std::string ALinkFilePath;
    bool CreateShortCutOk = false;
    std::string LinkFileName;
    std::string WorkDirectory;
    std::string Arguments;

    // --- Speech library ----------------------------------------------------------------------
    std::uintptr_t AquesTalk_DLLHandle = 0;
    void* AquesTalkDa_Create = nullptr;
    void* AquesTalkDa_Play = nullptr;
    void* AquesTalkDa_Release = nullptr;
    std::uint32_t AquesTalkDaHandle = 0;

    // --- Application shell (app/) ------------------------------------------------------------
    void FormCreate();
    void FormDestroy();
    void BtnExpandClick();
    void BtnMinimizeClick();
    void BtnCloseClick();
    void MenuEndClick();
    void MenuHelpClick();
    void MenuVersionClick();
    void TrayIcon1Click();
    void HideTaskbarButton();

    // --- Run-time accounting (clock/) --------------------------------------------------------
    void Timer1Timer();
    void DetermineStartTimes();
    // The power broadcast handler; the result is the message's result (always 0).
    long WMPowerBroadcast(unsigned eventCode);
    void ShowElapsedTime(DateTime bootTime);
    bool IsWow64();

    // --- Notifications (notify/) -------------------------------------------------------------
    void CheckNotifications(DateTime now);
    void ShowNotice(const std::string& text, NoticeKind kind, int count);
    bool LoadVoiceEngine();

    // --- Settings (settings/) ----------------------------------------------------------------
    void LoadSettings();
    // The close-query handler; never refuses the close.
    void FormCloseQuery(bool& canClose);
    void MenuShowHourMsgClick();
    void MenuMsgHourClick(MenuItem& sender);
    void MenuShowRunedMsgClick();
    void MenuMsgBoxClick();
    void MenuBalloonHintClick();
    void MenuVoiceClick();
    void MenuNoShowDialogOnPowerClick();
    void MenuNoShowInfoWindowOnResumeClick();

    // --- Power operations (power/) -----------------------------------------------------------
    void BtnRebootClick(Button& sender);

    // --- Start-up shortcut (startup/) --------------------------------------------------------
    void CreateShortCut(const std::string& target, const std::string& name, int folderId);
    std::string GetSpecialFolder(int folderId);
    std::string FindLinkToFile(const std::string& target, const std::string& folder);
    void ReadLinkInfo(const std::string& linkPath);
    void BtnStartUpClick();
    void DetectStartUp();

    MainPlatform& platform() { return p_; }
    // The stored 96-DPI geometry scaled to the window's resolution.
    int scaled(int designPixels) const;

private:
    void buildStoredForm();
    void buildMenu();
    void bindHandlers();
    void makeIntervalItems();
    void layOutInitially();

    MainPlatform p_;
};

}  // namespace mk

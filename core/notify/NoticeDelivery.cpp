// Delivering one due notice in the chosen styles: voice, message box, balloon, in that order.

#include "core/app/MainForm.h"
#include "core/notify/NoticeRules.h"

namespace mk {

namespace {
constexpr const char* kSpeakingFailed = "しゃべるのに失敗しました。";
}  // namespace

// Runs on the GUI thread; a tick nested in a modal box may call it again for another notice.
void MainForm::ShowNotice(const std::string& text, NoticeKind kind, int count) {
    if (MenuVoice->checked() && LoadVoiceEngine()) {
        const std::string speech = speechText(kind, count);
        if (AquesTalkDaHandle == 0) {
            AquesTalkDaHandle = p_.speech.callCreate(AquesTalkDa_Create);
        }
        if (AquesTalkDaHandle == 0) {
            // Without an engine the whole notice is dropped; the next one tries again.
            p_.dialogs.showMessage(kSpeakingFailed);
            return;
        }
        const std::string koe = p_.codePage.toAnsi(speech);
        if (p_.speech.callPlay(AquesTalkDa_Play, AquesTalkDaHandle, koe, 100, 0, 0, 0) != 0) {
            p_.dialogs.showMessage(kSpeakingFailed);
        }
    }
    if (MenuMsgBox->checked()) {
        p_.dialogs.messageBox(DialogOwner::MainWindow, text, "Mirokane?",
                              mb::Topmost | mb::IconInformation);
        if (kind == NoticeKind::Daily) {
            // The daily notice brings the window back, centred on the primary screen.
            Window.setWindowState(WindowState::Normal);
            const TextSize screen = p_.host.screenSize();
            const TextSize outer = p_.host.outerSize();
            Window.setPosition((screen.width - outer.width) / 2,
                               (screen.height - outer.height) / 2);
            p_.host.show();
            p_.host.setForeground();
        }
    }
    if (MenuBalloonHint->checked()) {
        TrayIcon1.balloonTitle = kind == NoticeKind::Daily ? "Velkanis?" : "Mirokane?";
        TrayIcon1.balloonHint = text;
        TrayIcon1.showBalloonHint();
    }
}

}  // namespace mk

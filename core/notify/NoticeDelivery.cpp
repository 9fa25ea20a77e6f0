/*
 * Plays one notice out in the styles switched on, step by step, through the voice, dialogs and
 * window it is handed. It keeps no record of what was given, so marking a notice is left to the
 * code that found it due.
 */
#include "core/notify/NoticeDelivery.h"

namespace mk {

void ShowNotice(const DueNotice& notice, const DeliveryStyles& styles, IVoice& voice,
                IDialogs& dialogs, INoticeWindow& window) {
    if (styles.voice) {
        switch (voice.speak(speechText(notice.kind, notice.count))) {
            case SpeechResult::Spoken:
                break;
            // Missing voice data costs only the speech: the user is told and the box and balloon
            // still follow.
            case SpeechResult::NoVoiceData:
                dialogs.showMessage(kNoVoiceDataText);
                break;
            case SpeechResult::NoEngine:
                // Without an engine the whole notice is dropped; the next one tries again.
                dialogs.showMessage(kSpeakingFailedText);
                return;
            case SpeechResult::Failed:
                dialogs.showMessage(kSpeakingFailedText);
                break;
        }
    }
    if (styles.msgBox) {
        dialogs.messageBox(
            DialogOwner::MainWindow, notice.text, "Mirokane?",
            {.buttons = BoxButtons::Ok, .icon = BoxIcon::Information, .layer = BoxLayer::Topmost});
        // Runs once the box call has returned; an hourly notice leaves the window alone.
        if (notice.kind == NoticeKind::Daily) {
            window.bringBackCentred();
        }
    }
    if (styles.balloonHint) {
        window.showBalloon(notice.kind == NoticeKind::Daily ? "Velkanis?" : "Mirokane?",
                           notice.text);
    }
}

}  // namespace mk

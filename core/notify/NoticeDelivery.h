#pragma once
// Delivering one due notice in the chosen styles: voice, message box, balloon, in that order.

#include <string>

#include "core/forms/Dialogs.h"
#include "core/notify/Reminders.h"
#include "core/notify/Voice.h"

namespace mk {

// What delivery needs from the main window.
class INoticeWindow {
public:
    virtual ~INoticeWindow() = default;
    // Brings the window back, centred on the primary screen, in front.
    virtual void bringBackCentred() = 0;
    virtual void showBalloon(const std::string& title, const std::string& text) = 0;
};

inline constexpr const char* kNoVoiceDataText =
    "声のデータが存在しないためしゃべることができません。";
inline constexpr const char* kSpeakingFailedText = "しゃべるのに失敗しました。";

// Runs on the GUI thread; a tick nested in a modal box may call it again for another notice.
void ShowNotice(const DueNotice& notice, const DeliveryStyles& styles, IVoice& voice,
                IDialogs& dialogs, INoticeWindow& window);

}  // namespace mk

// Loading the speech library on the first spoken notice.

#include "core/app/MainForm.h"

namespace mk {

namespace {
constexpr const char* kNoVoiceData = "声のデータが存在しないためしゃべることができません。";
}  // namespace

bool MainForm::LoadVoiceEngine() {
    if (AquesTalk_DLLHandle != 0 && AquesTalkDa_Create != nullptr && AquesTalkDa_Play != nullptr &&
        AquesTalkDa_Release != nullptr) {
        return true;
    }
    if (AquesTalk_DLLHandle == 0) {
        AquesTalk_DLLHandle =
            p_.speech.load(Folda + "f1" + p_.folders.pathDelimiter() + "AquesTalkDa.dll");
        if (AquesTalk_DLLHandle == 0) {
            p_.dialogs.showMessage(kNoVoiceData);
            return false;
        }
    }
    // The names are looked up in order and the first missing one ends the search; a library
    // that lacks one stays loaded and is asked again next time.
    for (auto [entry, name] : {std::pair{&AquesTalkDa_Create, "AquesTalkDa_Create"},
                               std::pair{&AquesTalkDa_Play, "AquesTalkDa_Play"},
                               std::pair{&AquesTalkDa_Release, "AquesTalkDa_Release"}}) {
        *entry = p_.speech.lookup(AquesTalk_DLLHandle, name);
        if (*entry == nullptr) {
            p_.dialogs.showMessage(kNoVoiceData);
            return false;
        }
    }
    return true;
}

}  // namespace mk

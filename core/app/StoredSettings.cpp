#include "core/app/StoredSettings.h"

#include "core/settings/IniValues.h"
#include "core/settings/SettingsFile.h"

namespace mk {

namespace {

// Former versions kept one choice, box (0) or balloon (other); it becomes two switches. The
// former key stays until the conversion is safely written. Gives the former choice (true: the
// box) when the conversion could not be written; nothing when it was, or when there was none.
std::optional<bool> convertFormerStyle(IIniStore& store, const LocaleFormats& locale,
                                       DateTime now) {
    const OptionRow<DeliveryStyles>& box = optionRow(&DeliveryStyles::msgBox);
    const OptionRow<DeliveryStyles>& balloon = optionRow(&DeliveryStyles::balloonHint);
    if (!store.sectionHasKey(box.section, kFormerStyleKey)) {
        return std::nullopt;
    }
    IniValues ini(store, locale, now);
    const bool formerBox = ini.readInteger(box.section, kFormerStyleKey, 0) == 0;
    const bool written = ini.writeBool(box.section, box.key, formerBox) &&
                         ini.writeBool(balloon.section, balloon.key, !formerBox);
    if (written && store.deleteKey(box.section, kFormerStyleKey)) {
        return std::nullopt;
    }
    return formerBox;
}

}  // namespace

StoredSettings readStoredSettings(IIniStore& store, const LocaleFormats& locale, DateTime now) {
    SettingsFile file(store, locale);
    StoredSettings s;
    file.read(s.clock, now);
    s.clock = keptAsRead(s.clock, now);
    file.read(s.reminders, now);
    const std::optional<bool> unconverted = convertFormerStyle(store, locale, now);
    file.read(s.reminders.styles, now);
    if (unconverted) {
        // The file still holds the former choice; the menu follows it all the same.
        s.conversionWriteFailed = true;
        s.reminders.styles.msgBox = *unconverted;
        s.reminders.styles.balloonHint = !*unconverted;
    }
    file.read(s.power, now);
    return s;
}

std::optional<StoredSettings> loadStoredSettings(IIniStore& store, const LocaleFormats& locale,
                                                 DateTime now) {
    if (!store.fileExists()) {
        return std::nullopt;
    }
    return readStoredSettings(store, locale, now);
}

}  // namespace mk

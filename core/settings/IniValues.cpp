/*
 * Turns stored texts into integers, switches and dates and back, with one store call per read or
 * write and no state of its own between calls. Reads fall back in two steps, first when the key is
 * missing and then when the text does not convert.
 */
#include "core/settings/IniValues.h"

#include "core/settings/ValueText.h"

namespace mk {

std::int32_t IniValues::readInteger(const std::string& section, const std::string& key,
                                    std::int32_t fallback) {
    const auto text = store_.readString(section, key);
    if (!text) {
        return fallback;
    }
    return parseIniInteger(*text).value_or(fallback);
}

bool IniValues::readBool(const std::string& section, const std::string& key, bool fallback) {
    // The fallback travels as 1 or 0 and comes back unchanged. A stored number other than 0 counts
    // as true, so 2 reads as true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

DateTime IniValues::readDateTime(const std::string& section, const std::string& key,
                                 DateTime fallback) {
    const auto text = store_.readString(section, key);
    if (!text) {
        return fallback;
    }
    return parseIniDateTime(*text, locale_, now_).value_or(fallback);
}

bool IniValues::writeInteger(const std::string& section, const std::string& key,
                             std::int32_t value) {
    return store_.writeString(section, key, iniIntegerText(value));
}

bool IniValues::writeBool(const std::string& section, const std::string& key, bool value) {
    return store_.writeString(section, key, iniBoolText(value));
}

bool IniValues::writeDateTime(const std::string& section, const std::string& key, DateTime value) {
    // Written with the same locale formats that readDateTime hands to its parser.
    return store_.writeString(section, key, iniDateTimeText(value, locale_));
}

}  // namespace mk

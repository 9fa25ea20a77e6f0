#pragma once
// Typed values over the settings store: each read or write is one access to the file.

#include <cstdint>
#include <string>

#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"
#include "core/settings/IniStore.h"

namespace mk {

class IniValues {
public:
    // now places date texts that read in more than one way, and two-digit years.
    IniValues(IIniStore& store, const LocaleFormats& locale, DateTime now)
        : store_(store), locale_(locale), now_(now) {}

    // Missing keys and texts that do not convert give the fallback.
    std::int32_t readInteger(const std::string& section, const std::string& key,
                             std::int32_t fallback);
    bool readBool(const std::string& section, const std::string& key, bool fallback);
    DateTime readDateTime(const std::string& section, const std::string& key, DateTime fallback);

    // False when the system refused the write.
    bool writeInteger(const std::string& section, const std::string& key, std::int32_t value);
    bool writeBool(const std::string& section, const std::string& key, bool value);
    bool writeDateTime(const std::string& section, const std::string& key, DateTime value);

    IIniStore& store() { return store_; }

private:
    IIniStore& store_;
    const LocaleFormats& locale_;
    DateTime now_;
};

}  // namespace mk

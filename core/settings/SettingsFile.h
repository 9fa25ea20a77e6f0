#pragma once
// The settings file Config.ini: where it lives, and the reads and writes of the options' rows.
// It knows sections, keys and value texts; which rows there are, their owners say.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "core/common/LocaleFormats.h"
#include "core/common/OptionRow.h"
#include "core/settings/IniStore.h"
#include "core/settings/IniValues.h"

namespace mk {

// The program's data folder under the user's documents, with a trailing delimiter.
std::string dataFolderPath(const std::string& documentsFolder, char delim);
// The settings file in the data folder.
std::string configFilePath(const std::string& dataFolder);

// The message shown once when the settings file refuses a write.
std::string settingsWriteErrorText(const std::string& path);

class SettingsFile {
public:
    SettingsFile(IIniStore& store, const LocaleFormats& locale) : store_(store), locale_(locale) {}

    bool exists() { return store_.fileExists(); }

    // Reads every row of the value's owner in the table's order. A missing key or a text that
    // does not convert leaves the member as it was.
    template <class Options>
    void read(Options& options, DateTime now) {
        IniValues ini(store_, locale_, now);
        for (const OptionRow<Options>& row : optionRows(options)) {
            std::visit([&](auto member) { readMember(ini, row, options.*member); }, row.member);
        }
    }

    // Writes the row's member. False when refused.
    template <class Options>
    bool write(const OptionRow<Options>& row, const Options& options, DateTime now) {
        IniValues ini(store_, locale_, now);
        return std::visit([&](auto member) { return writeMember(ini, row, options.*member); },
                          row.member);
    }

    // Writes every row in the table's order; the first refusal ends the writing. False when
    // refused.
    template <class Options>
    bool writeAll(const Options& options, DateTime now) {
        for (const OptionRow<Options>& row : optionRows(options)) {
            if (!write(row, options, now)) {
                return false;
            }
        }
        return true;
    }

    std::string path() { return store_.path(); }
    IIniStore& store() { return store_; }

private:
    template <class Options, class T>
    static void readMember(IniValues& ini, const OptionRow<Options>& row, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = ini.readBool(row.section, row.key, value);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            value = ini.readDateTime(row.section, row.key, value);
        } else {
            const std::int32_t read =
                ini.readInteger(row.section, row.key, static_cast<std::int32_t>(value));
            if (row.accepts(read)) {
                value = read;
            }
        }
    }

    template <class Options, class T>
    static bool writeMember(IniValues& ini, const OptionRow<Options>& row, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return ini.writeBool(row.section, row.key, value);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return ini.writeDateTime(row.section, row.key, value);
        } else {
            // Only the low 32 bits are kept, as a signed number.
            return ini.writeInteger(row.section, row.key,
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        }
    }

    IIniStore& store_;
    const LocaleFormats& locale_;
};

}  // namespace mk

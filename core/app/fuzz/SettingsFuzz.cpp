// libFuzzer target: the value texts and the loading step of the settings file must survive any
// file content, and what they accept must read back the same after writing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/app/StoredSettings.h"
#include "core/settings/IniFile.h"
#include "core/settings/ValueText.h"

namespace {

using namespace mk;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The settings store over a text in memory, as the file store sees it after reading the file.
class DocumentStore : public IIniStore {
public:
    explicit DocumentStore(std::string_view text) : doc_(IniDocument::parse(text)) {}
    bool fileExists() override { return true; }
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        return doc_.get(section, key);
    }
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        return doc_.set(section, key, value);
    }
    bool deleteKey(const std::string& section, const std::string& key) override {
        doc_.erase(section, key);
        return true;
    }
    bool sectionHasKey(const std::string& section, const std::string& key) override {
        return doc_.has(section, key);
    }
    std::string path() override { return "Config.ini"; }

private:
    IniDocument doc_;
};

LocaleFormats locale(int which) {
    switch (which) {
        case 1:
            return LocaleFormats{"/", ":", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"};
        case 2:
            return LocaleFormats{".", ":", "dd/MM/yyyy", "HH:mm:ss", "", ""};
        default:
            return japaneseLocale();
    }
}

const DateTime kNow = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});

void fuzzValues(std::string_view text) {
    if (const auto n = parseIniInteger(text)) {
        check(parseIniInteger(iniIntegerText(*n)) == n);
    }
    for (int which = 0; which < 3; ++which) {
        const LocaleFormats l = locale(which);
        const auto value = parseIniDateTime(text, l, kNow);
        // Years below 1000 are written with fewer than four digits and read as two-digit years.
        if (value && decodeDateTime(*value).year >= 1000) {
            check(parseIniDateTime(iniDateTimeText(*value, l), l, kNow) == value);
        }
    }
}

void fuzzDocument(std::string_view text) {
    const std::string once = IniDocument::parse(text).serialise();
    check(IniDocument::parse(once).serialise() == once);
}

void fuzzLoading(std::string_view text) {
    DocumentStore store(text);
    const DateTime now = kNow;
    const StoredSettings s = readStoredSettings(store, japaneseLocale(), now);
    check(s.reminders.interval >= 1 && s.reminders.interval <= 5);
    check(s.clock.systemStartTime != 0 || s.clock.totalSleepingSeconds == 0);
    check(s.clock.sleepEndTime == 0 || withinAdjacentYears(s.clock.sleepEndTime, now));
    check(!s.conversionWriteFailed);
    check(!store.sectionHasKey("MsgShowStyle", "Value"));
}

// The same text read under a locale whose patterns come from the input itself.
void fuzzPatterns(std::string_view text) {
    const std::size_t cut = text.find('\n');
    if (cut == std::string_view::npos) {
        return;
    }
    const std::string_view rest = text.substr(cut + 1);
    const std::size_t cut2 = rest.find('\n');
    const LocaleFormats l{
        "-", ".", std::string(text.substr(0, cut)), std::string(rest.substr(0, cut2)), "am", "pm"};
    const auto value =
        parseIniDateTime(rest.substr(cut2 == rest.npos ? rest.size() : cut2), l, kNow);
    if (value) {
        (void)iniDateTimeText(*value, l);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzValues(text);
    fuzzDocument(text);
    fuzzLoading(text);
    fuzzPatterns(text);
    return 0;
}

#pragma once
// A settings store on an INI text file in portable C++: the text model, and a store that reads
// the whole file on every access and replaces it atomically on every write.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/IniStore.h"

namespace mk {

// The lines of an INI text. Section and key names compare without regard to ASCII case, the
// first of duplicate sections or keys counts, and lines that are neither (comments, garbage)
// are kept as they stand.
class IniDocument {
public:
    static IniDocument parse(std::string_view text);
    // Lines end with CR LF.
    std::string serialise() const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    bool has(std::string_view section, std::string_view key) const;
    // False when the text cannot be kept on one line under the names given.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every entry of the key in the section; true when one was there.
    bool erase(std::string_view section, std::string_view key);

private:
    struct Line {
        bool entry = false;
        std::string key;    // entries only
        std::string value;  // entries: the value as written; others: the raw line
    };
    struct Section {
        bool headed = true;  // false for the lines before the first section header
        std::string name;
        std::vector<Line> lines;
    };
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;

    bool bom_ = false;
    std::vector<Section> sections_;
};

class IniFileStore : public IIniStore {
public:
    explicit IniFileStore(std::string path) : path_(std::move(path)) {}

    bool fileExists() override;
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override;
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    bool deleteKey(const std::string& section, const std::string& key) override;
    bool sectionHasKey(const std::string& section, const std::string& key) override;
    std::string path() override { return path_; }

private:
    // Nothing when the file cannot be read; an empty text when it does not exist.
    std::optional<std::string> load();
    // Writes "<file>.tmp" beside the target and renames it over the target, so that a crash
    // leaves either the old or the new file, never a truncated one, and at most that one
    // temporary, which the next write replaces. One writer per file: the program runs once.
    bool replace(const std::string& text);

    std::string path_;
};

// One store per path, alive as long as the factory.
class IniFileStoreFactory : public IIniStoreFactory {
public:
    IIniStore& open(const std::string& path) override;

private:
    std::map<std::string, std::unique_ptr<IniFileStore>> stores_;
};

}  // namespace mk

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

// Makes what was written reach the disk before the program goes on, so that a power cut
// right after a write leaves the old or the new file and never an empty one.
class IFileSync {
public:
    virtual ~IFileSync() = default;
    // False when the file's content could not be made to last; the write then fails.
    virtual bool syncFile(const std::string& path) = 0;
    // Makes a rename inside the folder last; a failure changes nothing the caller can mend.
    virtual void syncFolder(const std::string& path) = 0;
};

class IniFileStore : public IIniStore {
public:
    IniFileStore(std::string path, IFileSync& sync) : path_(std::move(path)), sync_(sync) {}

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
    // Writes "<file>.tmp" beside the target, syncs it, renames it over the target and syncs
    // the folder, so that a crash or a power cut leaves either the old or the new file, never a
    // truncated one, and at most that one temporary, which the next write replaces. A file that
    // is a symbolic link is written through: the link's final target is replaced and the link
    // stays. One writer per file: the program runs once.
    bool replace(const std::string& text);

    std::string path_;
    IFileSync& sync_;
};

// One store per path, alive as long as the factory.
class IniFileStoreFactory : public IIniStoreFactory {
public:
    explicit IniFileStoreFactory(IFileSync& sync) : sync_(sync) {}
    IIniStore& open(const std::string& path) override;

private:
    IFileSync& sync_;
    std::map<std::string, std::unique_ptr<IniFileStore>> stores_;
};

}  // namespace mk

#include "core/settings/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace mk {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kTemporarySuffix = ".tmp";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blanks and byte-order marks (a zero-width space) around names and values are not part of
// them; a stray mark must not make a key that reads back differently once written.
std::string_view trim(std::string_view s) {
    while (true) {
        if (!s.empty() && isBlank(s.front())) {
            s.remove_prefix(1);
        } else if (s.substr(0, kBom.size()) == kBom) {
            s.remove_prefix(kBom.size());
        } else {
            break;
        }
    }
    while (true) {
        if (!s.empty() && isBlank(s.back())) {
            s.remove_suffix(1);
        } else if (s.size() >= kBom.size() && s.substr(s.size() - kBom.size()) == kBom) {
            s.remove_suffix(kBom.size());
        } else {
            break;
        }
    }
    return s;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool fitsOnOneLine(std::string_view s) {
    return s.find_first_of("\r\n") == s.npos;
}

// UTF-8 paths on every system.
fs::path toPath(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// The file a chain of symbolic links ends at (the path itself when it is no link), so that a
// Config.ini the user made a link stays one. A link's relative target counts from the link's
// folder. A loop is cut short after as many steps as the system would follow.
fs::path finalTarget(fs::path path) {
    constexpr int kMaxLinks = 40;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) {
            break;
        }
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.bom_ = true;
        text.remove_prefix(kBom.size());
    }
    doc.sections_.push_back(Section{false, {}, {}});
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != line.npos && close > 0) {
                doc.sections_.push_back(
                    Section{true, std::string(trim(line.substr(1, close - 1))), {}});
                continue;
            }
        }
        const std::size_t eq = line.find('=');
        if (!line.empty() && line.front() != ';' && eq != line.npos) {
            doc.sections_.back().lines.push_back(Line{true, std::string(trim(line.substr(0, eq))),
                                                      std::string(trim(line.substr(eq + 1)))});
        } else {
            doc.sections_.back().lines.push_back(Line{false, {}, std::string(raw)});
        }
    }
    return doc;
}

std::string IniDocument::serialise() const {
    std::string out = bom_ ? std::string(kBom) : std::string();
    for (const Section& s : sections_) {
        if (s.headed) {
            out += '[';
            out += s.name;
            out += "]\r\n";
        }
        for (const Line& l : s.lines) {
            if (l.entry) {
                out += l.key;
                out += '=';
            }
            out += l.value;
            out += "\r\n";
        }
    }
    return out;
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    for (Section& s : sections_) {
        if (s.headed && sameName(s.name, name)) {
            return &s;
        }
    }
    return nullptr;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    return const_cast<IniDocument*>(this)->findSection(name);
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (s == nullptr) {
        return std::nullopt;
    }
    for (const Line& l : s->lines) {
        if (l.entry && sameName(l.key, key)) {
            std::string_view v = l.value;
            // A value in matching quotes is read without them, as the system's reader does.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
                v = v.substr(1, v.size() - 2);
            }
            return std::string(v);
        }
    }
    return std::nullopt;
}

bool IniDocument::has(std::string_view section, std::string_view key) const {
    return get(section, key).has_value();
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!fitsOnOneLine(section) || !fitsOnOneLine(key) || !fitsOnOneLine(value) ||
        section.find(']') != section.npos || key.find('=') != key.npos || trim(key) != key ||
        trim(section) != section || key.empty() || key.front() == ';' || key.front() == '[') {
        return false;
    }
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{true, std::string(section), {}});
        s = &sections_.back();
    }
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        Line& l = s->lines[i];
        if (!l.entry) {
            continue;
        }
        if (sameName(l.key, key)) {
            l.value = std::string(value);
            return true;
        }
        insertAt = i + 1;
    }
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                    Line{true, std::string(key), std::string(value)});
    return true;
}

bool IniDocument::erase(std::string_view section, std::string_view key) {
    Section* s = findSection(section);
    if (s == nullptr) {
        return false;
    }
    return std::erase_if(s->lines, [&](const Line& l) { return l.entry && sameName(l.key, key); }) >
           0;
}

bool IniFileStore::fileExists() {
    std::error_code ec;
    return fs::is_regular_file(toPath(path_), ec);
}

std::optional<std::string> IniFileStore::load() {
    if (!fileExists()) {
        return std::string();
    }
    std::ifstream in(toPath(path_), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<std::string> IniFileStore::readString(const std::string& section,
                                                    const std::string& key) {
    const auto text = load();
    if (!text) {
        return std::nullopt;
    }
    return IniDocument::parse(*text).get(section, key);
}

bool IniFileStore::sectionHasKey(const std::string& section, const std::string& key) {
    const auto text = load();
    return text && IniDocument::parse(*text).has(section, key);
}

bool IniFileStore::writeString(const std::string& section, const std::string& key,
                               const std::string& value) {
    // A file that exists but cannot be read is left alone rather than replaced.
    const auto text = load();
    if (!text) {
        return false;
    }
    IniDocument doc = IniDocument::parse(*text);
    return doc.set(section, key, value) && replace(doc.serialise());
}

bool IniFileStore::deleteKey(const std::string& section, const std::string& key) {
    if (!fileExists()) {
        return true;
    }
    const auto text = load();
    if (!text) {
        return false;
    }
    IniDocument doc = IniDocument::parse(*text);
    if (!doc.erase(section, key)) {
        return true;
    }
    return replace(doc.serialise());
}

bool IniFileStore::replace(const std::string& text) {
    const fs::path target = finalTarget(toPath(path_));
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    const bool existed = fs::is_regular_file(status);
    // A read-only file refuses the write, as it does on Windows.
    if (existed && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return false;
    }
    // One fixed name: a temporary left by a write that was cut short (the program killed before
    // the rename) is taken over by the next write instead of piling up beside the file.
    fs::path temp = target;
    temp += kTemporarySuffix;
    fs::permissions(temp, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(temp, ec);
    const auto discard = [&temp] {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            return discard();
        }
    }
    // The content must be on the disk before the rename makes it the file: otherwise a power
    // cut can leave a renamed but empty file.
    if (!sync_.syncFile(utf8(temp))) {
        return discard();
    }
    if (existed) {
        fs::permissions(temp, status.permissions(), ec);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        return discard();
    }
    sync_.syncFolder(utf8(target.parent_path()));
    return true;
}

IIniStore& IniFileStoreFactory::open(const std::string& path) {
    auto& store = stores_[path];
    if (!store) {
        store = std::make_unique<IniFileStore>(path, sync_);
    }
    return *store;
}

}  // namespace mk

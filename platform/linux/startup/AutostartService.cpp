/*
 * Implements start at log-on by writing, reading and listing .desktop files in the XDG autostart
 * folder. createLink builds an entry with the quoting helpers of DesktopEntry and puts it in place
 * by a rename; readLink goes the other way and resolves the program to a canonical path, so that
 * different spellings of one file compare equal. Failures come back as false, nullopt or an empty
 * list; the file system calls take an error_code and do not throw for them. The UTF-8 helpers
 * decode and encode serve toLower alone.
 */
#include "platform/linux/startup/AutostartService.h"

#include <locale.h>
#include <wctype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/linux/common/Process.h"
#include "platform/linux/startup/DesktopEntry.h"

namespace mk::lnx {

namespace {

namespace fs = std::filesystem;

// nullopt means the file could not be opened. An empty file gives an empty string, which readLink
// then refuses for want of an Exec key.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A name without '/' is looked up with findProgram first, as fs::canonical would take it relative
// to the current folder. When the path cannot be resolved, for instance because the program is
// gone, it is returned unresolved, so the entry can still be read.
std::string canonical(const std::string& program) {
    std::string path = program;
    if (program.find('/') == std::string::npos) {
        path = findProgram(program).value_or(program);
    }
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    return ec ? path : resolved.string();
}

// Decodes one UTF-8 sequence at text[i]; the code point, or -1 for a malformed sequence.
long decode(const std::string& text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = lead < 0x80                   ? 1
             : lead >= 0xF0 && lead < 0xF5 ? 4
             : lead >= 0xE0                ? 3
             : lead >= 0xC2                ? 2
                                           : 0;
    // A length of 1 with the -1 lets the caller copy the bad byte and go on with the next one. The
    // size check also keeps the loop below from reading past the end of the text.
    if (length == 0 || i + length > text.size()) {
        length = 1;
        return -1;
    }
    // The shift keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 89, C3 gives 3, and 3 << 6 | 9 is 0xC9.
    long cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            length = 1;
            return -1;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return cp;
}

// Appends the code point as UTF-8, the reverse of decode: 0xE9 becomes C3 A9. The length follows
// from the value, so a changed letter need not take as many bytes as before.
void encode(long cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// The argument is ignored: whichever folder is asked for, the answer is the autostart folder.
std::optional<std::string> AutostartService::specialFolder(SpecialFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules allow absolute paths only, so a relative or empty value counts as unset.
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/autostart";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return std::nullopt;
    }
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    // A home of "/" is turned into nothing here, which gives "/.config/autostart" and not a double
    // slash.
    return (base == "/" ? "" : base) + "/.config/autostart";
}

bool AutostartService::createLink(const std::string& linkPath, const std::string& target,
                                  const std::string& workingDirectory,
                                  const std::optional<std::string>& arguments) {
    std::vector<std::string> argv{target};
    // The whole string becomes one argument, so "a b" is written in quotes and is not split in
    // two.
    if (arguments) {
        argv.push_back(*arguments);
    }
    std::string text = "[Desktop Entry]\nType=Application\nName=Mirokane\n";
    text += "Exec=" + execValue(argv) + "\n";
    if (!workingDirectory.empty()) {
        text += "Path=" + escapeValue(workingDirectory) + "\n";
    }
    text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";

    std::error_code ec;
    // The error is not looked at: if the folder is still missing, opening the file fails and the
    // stream check below returns false.
    fs::create_directories(fs::path(linkPath).parent_path(), ec);
    // Written beside the entry and renamed over it, so a reader finds the old entry or the
    // complete new one. Being in the same folder keeps the rename within one file system.
    const std::string temporary = linkPath + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the check because buffered text may be written only now, and a full disk would
    // show up here.
    out.close();
    if (!out) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, linkPath, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<LinkInfo> AutostartService::readLink(const std::string& linkPath) {
    const std::optional<std::string> text = readFile(linkPath);
    if (!text) {
        return std::nullopt;
    }
    const DesktopEntry entry = parseDesktopEntry(*text);
    // A desktop can switch an entry off without deleting it; either key then makes it read as
    // absent.
    if (entry.get("Hidden") == "true" || entry.get("X-GNOME-Autostart-enabled") == "false") {
        return std::nullopt;
    }
    const std::optional<std::string> exec = entry.get("Exec");
    const std::optional<std::vector<std::string>> argv =
        exec ? parseExecValue(*exec) : std::nullopt;
    if (!argv || argv->empty()) {
        return std::nullopt;
    }
    LinkInfo info;
    info.target = canonical(argv->front());
    // DesktopEntry keeps its values escaped, so Path is unescaped here; parseExecValue does that
    // itself for Exec.
    info.workingDirectory = unescapeValue(entry.get("Path").value_or(""));
    for (std::size_t i = 1; i < argv->size(); ++i) {
        // The arguments are joined with single spaces and their quotes are not put back.
        info.arguments += (i > 1 ? " " : "") + (*argv)[i];
    }
    return info;
}

std::vector<std::string> AutostartService::ordinaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error while opening or advancing ends the loop, so a folder that does not exist gives an
    // empty list. The order is whatever the file system returns.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The type check follows links, so a link to a regular file is listed.
        if (name.empty() || name[0] == '.' || !it->is_regular_file(ec)) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

bool AutostartService::deleteFile(const std::string& path) {
    std::error_code ec;
    // fs::remove returns false without an error when there was nothing to delete, so a missing
    // file also gives false.
    return fs::remove(path, ec) && !ec;
}

std::string AutostartService::toLower(const std::string& text) {
    // towlower needs a locale that knows Unicode, whatever the user's own is.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const long cp = decode(text, i, length);
        if (cp < 0) {
            out += text[i];
        } else if (cp < 0x80) {
            // ASCII is changed by arithmetic and does not depend on the locale. If that locale
            // could not be made, other characters are copied as they are.
            out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp);
        } else if (unicode != static_cast<locale_t>(0)) {
            encode(static_cast<long>(towlower_l(static_cast<wint_t>(cp), unicode)), out);
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

}  // namespace mk::lnx

/*
 * Translates between argument lists and the text of a desktop entry. An Exec value has two layers:
 * each argument is quoted by the Exec rules, then the whole line gets the escapes that string
 * values take. execValue applies them in that order, and parseExecValue undoes them in reverse.
 * parseDesktopEntry only splits a file into keys and leaves values escaped, so its callers must
 * pass them on to parseExecValue or unescapeValue.
 */
#include "platform/linux/startup/DesktopEntry.h"

#include <string_view>

namespace mk::lnx {

namespace {

// One of these forces an argument into quotes when writing and, blanks aside, makes a value
// malformed when found outside quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// The four characters that still need a backslash inside double quotes. Writer and reader share
// the list, so they have to agree on it.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

}  // namespace

std::string quoteExecArgument(const std::string& argument) {
    std::string doubled;
    // Every '%' is doubled, quoted or not, as a single one would start a field code: "100% sure"
    // becomes "100%% sure" in quotes.
    for (char c : argument) {
        doubled += c;
        if (c == '%') {
            doubled += '%';
        }
    }
    // An empty argument has nothing reserved in it but is quoted all the same; written bare it
    // would vanish between the blanks.
    if (!argument.empty() && argument.find_first_of(kReserved) == std::string::npos) {
        return doubled;
    }
    std::string quoted = "\"";
    for (char c : doubled) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string escapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    // A leading space would be taken for the space around '='.
    if (!out.empty() && out[0] == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

std::string unescapeValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept, as is one before an
        // unknown letter.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char c = value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += c;
        }
    }
    return out;
}

std::string execValue(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) {
        if (!line.empty()) {
            line += ' ';
        }
        line += quoteExecArgument(a);
    }
    // Escaping comes last and covers the quoting too: '$' is first quoted as \$ and then stands in
    // the file as \\$.
    return escapeValue(line);
}

std::optional<std::vector<std::string>> parseExecValue(const std::string& value) {
    // Unescaping comes before splitting, so \s turns into a blank that separates arguments unless
    // it is inside quotes.
    const std::string line = unescapeValue(value);
    std::vector<std::string> argv;
    std::string current;
    // Tells an argument that is empty, written as "", from no argument at all; current is empty in
    // both cases.
    bool inArgument = false;
    bool dropped = false;  // the argument was a field code alone
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inArgument && !dropped) {
                argv.push_back(current);
            }
            current.clear();
            inArgument = dropped = false;
            continue;
        }
        inArgument = true;
        if (c == '"') {
            // The closing quote does not end the argument, only a blank or the end of the line
            // does: "a b"c in a value gives the single argument a bc.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    return std::nullopt;  // no closing quote
                }
                if (line[i] == '"') {
                    break;
                }
                // The backslash is skipped only before one of the four characters; before any
                // other it is an ordinary character.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    kEscapedInQuotes.find(line[i + 1]) != std::string_view::npos) {
                    ++i;
                } else if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
                    ++i;
                }
                current += line[i];
            }
            continue;
        }
        if (c == '%' && i + 1 < line.size()) {
            // The step forward takes the character after '%' along. A code inside an argument just
            // disappears, so a%fb gives ab, while one standing alone must not leave an empty
            // argument behind. A '%' at the very end is kept as text.
            if (line[++i] == '%') {
                current += '%';
            } else if (current.empty() && (i + 1 == line.size() || line[i + 1] == ' ')) {
                dropped = true;  // a field code such as %f stands for nothing here
            }
            continue;
        }
        // Blanks and double quotes were dealt with above, so what is caught here is a character
        // that the writer would have quoted.
        if (kReserved.find(c) != std::string_view::npos) {
            return std::nullopt;
        }
        current += c;
    }
    // The last argument has no blank after it to push it.
    if (inArgument && !dropped) {
        argv.push_back(current);
    }
    return argv;
}

std::optional<std::string> DesktopEntry::get(const std::string& key) const {
    for (const auto& [k, v] : keys) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

DesktopEntry parseDesktopEntry(const std::string& text) {
    DesktopEntry entry;
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // If the last line has no line end, this goes one past the text and the loop stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // Any other header switches reading off again, so the keys of an action group do not
            // mix with the main ones.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inGroup || eq == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, eq);
        // Spaces on both sides of '=' are dropped, so "Exec = x" gives the key Exec and the value
        // x.
        while (!key.empty() && key.back() == ' ') {
            key.pop_back();
        }
        std::size_t valueStart = eq + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') {
            ++valueStart;
        }
        // The first of duplicate keys counts.
        if (!entry.get(key)) {
            entry.keys.emplace_back(key, line.substr(valueStart));
        }
    }
    return entry;
}

}  // namespace mk::lnx

#pragma once
// The Exec line of a desktop entry: quoting a command line into it and reading one back.

#include <optional>
#include <string>
#include <vector>

namespace mk::lnx {

// One argument as the Exec key wants it: in double quotes with \" \` \$ \\ escapes when it holds
// a reserved character, and every % doubled.
std::string quoteExecArgument(const std::string& argument);

// The string-value escapes every desktop entry value takes (\\ \s \n \t \r), and their reverse.
std::string escapeValue(const std::string& text);
std::string unescapeValue(const std::string& value);

// The Exec value for a program and its arguments, escapes and all.
std::string execValue(const std::vector<std::string>& argv);

// The arguments of an Exec value; empty when the value is malformed (an open quote, or a
// reserved character outside quotes). Field codes such as %f are dropped.
std::optional<std::vector<std::string>> parseExecValue(const std::string& value);

// The keys of a desktop entry's [Desktop Entry] group, values still escaped.
struct DesktopEntry {
    std::vector<std::pair<std::string, std::string>> keys;
    std::optional<std::string> get(const std::string& key) const;
};
DesktopEntry parseDesktopEntry(const std::string& text);

}  // namespace mk::lnx

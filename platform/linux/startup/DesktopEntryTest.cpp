/*
 * Tests the Exec quoting and the entry parser on strings alone, without touching a file. Arguments
 * are checked in both written forms and then read back, so writer and reader are held to the same
 * rules. Separate cases cover values that our own writer would not produce, such as field codes
 * and repeated blanks.
 */
#include <gtest/gtest.h>

#include "platform/linux/startup/DesktopEntry.h"

namespace mk::lnx {
namespace {

TEST(ExecQuoting, EachArgumentIsWrittenByTheDesktopEntryRules) {
    const struct {
        const char* name;
        std::string argument;
        // The two forms differ where the value escapes apply: a backslash is doubled once more,
        // and a tab becomes \t. For '$' the argument has $, this form \$ and the file \\$.
        std::string quoted;  // before the string-value escapes
        std::string value;   // as it stands in the file
    } cases[] = {
        {"plain", "/opt/mirokane/Mirokane", "/opt/mirokane/Mirokane", "/opt/mirokane/Mirokane"},
        {"space", "/opt/My Apps/Mirokane", "\"/opt/My Apps/Mirokane\"",
         "\"/opt/My Apps/Mirokane\""},
        {"dollar", "/opt/My Apps/up$time tray", "\"/opt/My Apps/up\\$time tray\"",
         "\"/opt/My Apps/up\\\\$time tray\""},
        {"percent", "/opt/100%/run", "/opt/100%%/run", "/opt/100%%/run"},
        {"percent in quotes", "/opt/100% sure", "\"/opt/100%% sure\"", "\"/opt/100%% sure\""},
        {"double quote", "say \"hi\"", "\"say \\\"hi\\\"\"", "\"say \\\\\"hi\\\\\"\""},
        {"single quote", "it's", "\"it's\"", "\"it's\""},
        {"backslash", "a\\b", "\"a\\\\b\"", "\"a\\\\\\\\b\""},
        {"backtick", "`x`", "\"\\`x\\`\"", "\"\\\\`x\\\\`\""},
        {"tab", "a\tb", "\"a\tb\"", "\"a\\tb\""},
        {"reserved", "a;b&c|d<e>f~g*h?i#j(k)", "\"a;b&c|d<e>f~g*h?i#j(k)\"",
         "\"a;b&c|d<e>f~g*h?i#j(k)\""},
        {"empty", "", "\"\"", "\"\""},
        {"japanese", "/home/太郎/みろかね", "/home/太郎/みろかね", "/home/太郎/みろかね"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoteExecArgument(c.argument), c.quoted);
        EXPECT_EQ(execValue({c.argument}), c.value);
        // Parsed from the expected text and not from execValue's result, so the reader is tested
        // on its own.
        const auto back = parseExecValue(c.value);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, std::vector<std::string>{c.argument});
    }
}

TEST(ExecQuoting, WholeCommandLinesRoundTrip) {
    // The second line holds a lone backslash, which grows to four between its quotes in the file,
    // and an argument made of two quote characters, which must not be mistaken for an empty one.
    const std::vector<std::vector<std::string>> lines = {
        {"/opt/My Apps/up$time tray", "/startup"},
        {"/usr/bin/mirokane", "--x", "two words", "100%", "\\", "\"\""},
    };
    for (const auto& argv : lines) {
        EXPECT_EQ(parseExecValue(execValue(argv)), argv) << execValue(argv);
    }
}

TEST(ExecParsing, ReadsWhatOtherToolsWrite) {
    // nullopt means malformed, while an empty value is well formed and gives an empty list;
    // readLink refuses both.
    const struct {
        const char* value;
        std::optional<std::vector<std::string>> argv;
    } cases[] = {
        {"mirokane %U", std::vector<std::string>{"mirokane"}},
        {"mirokane  --a   %f --b", std::vector<std::string>{"mirokane", "--a", "--b"}},
        {"\"/a b/c\" %%x", std::vector<std::string>{"/a b/c", "%x"}},
        {"/a\\sb", std::vector<std::string>{"/a", "b"}},  // \s is a space, so two arguments
        {"\"/a b", std::nullopt},                         // open quote
        {"/bin/sh -c echo$HOME", std::nullopt},           // reserved character unquoted
        {"", std::vector<std::string>{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseExecValue(c.value), c.argv) << c.value;
    }
}

TEST(DesktopEntryFile, OnlyTheMainGroupCountsAndTheFirstKeyWins) {
    // The lines end in CR LF, so a CR left behind would show up in the values or keep the group
    // header from matching.
    const DesktopEntry e = parseDesktopEntry(
        "# comment\r\n[Desktop Entry]\r\nExec = first\r\nExec=second\r\nName=M\r\n"
        "[Desktop Action x]\r\nHidden=true\r\n");
    EXPECT_EQ(e.get("Exec"), "first");
    EXPECT_EQ(e.get("Name"), "M");
    // Hidden stands in the action's group, so it must not switch off the entry itself.
    EXPECT_EQ(e.get("Hidden"), std::nullopt);
}

}  // namespace
}  // namespace mk::lnx

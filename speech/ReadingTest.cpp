/*
 * Runs a table of notation strings through speechReading and compares each whole result with the
 * expected kana. Every row becomes a test of its own, named by its first field, so a failure
 * points to the rule that broke. The rows go from the program's own sentences through days, hours
 * and sound changes to unusual and malformed tags. countedReading is reached only through the
 * tags.
 */
#include "speech/Reading.h"

#include <gtest/gtest.h>

#include <string>

namespace mk::speech {
namespace {

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct ReadingCase {
    const char* name;
    std::string koe;
    std::string reading;
};

// The values go in unquoted, so neither may contain a blank, which would split the word, or '>',
// which would end the tag.
std::string tag(const std::string& val, const std::string& counter) {
    return "<NUMK VAL=" + val + " COUNTER=" + counter + ">";
}

// Some rows sit on a boundary. n_10000000 and n_15000000 tell いっせん from せん, n_beyond_cho has 17
// digits and so is the shortest length read digit by digit, and leading_zeros must shrink 007 to 7
// before the hour table gives しち. day_104 is cardinal(100) plus よっか. In invalid_utf8_dropped the
// byte ff and the cut-off sequences e3 81 and e3 vanish, while the kana next to them stay.
const ReadingCase kCases[] = {
    // The texts the program speaks.
    {"daily_first", "ぴーしーきどうから、いちにちたちました。",
     "ぴーしーきどうから、いちにちたちました。"},
    {"daily_tag", "ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。",
     "ぴーしーきどうから、ふつかたちました。"},
    {"hourly_tag", "ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。",
     "ぴーしーさぎょうかいしから、さんじかんたちました。"},
    {"katakana_passes", "ピーシー'サギョウ。", "ピーシーサギョウ。"},
    {"empty", "", ""},

    // Days as a duration.
    {"day_1", tag("1", "にち"), "いちにち"},
    {"day_2", tag("2", "にち"), "ふつか"},
    {"day_3", tag("3", "にち"), "みっか"},
    {"day_4", tag("4", "にち"), "よっか"},
    {"day_5", tag("5", "にち"), "いつか"},
    {"day_6", tag("6", "にち"), "むいか"},
    {"day_7", tag("7", "にち"), "なのか"},
    {"day_8", tag("8", "にち"), "ようか"},
    {"day_9", tag("9", "にち"), "ここのか"},
    {"day_10", tag("10", "にち"), "とおか"},
    {"day_11", tag("11", "にち"), "じゅういちにち"},
    {"day_14", tag("14", "にち"), "じゅうよっか"},
    {"day_17", tag("17", "にち"), "じゅうしちにち"},
    {"day_19", tag("19", "にち"), "じゅうくにち"},
    {"day_20", tag("20", "にち"), "はつか"},
    {"day_21", tag("21", "にち"), "にじゅういちにち"},
    {"day_24", tag("24", "にち"), "にじゅうよっか"},
    {"day_30", tag("30", "にち"), "さんじゅうにち"},
    {"day_34", tag("34", "にち"), "さんじゅうよっか"},
    {"day_99", tag("99", "にち"), "きゅうじゅうくにち"},
    {"day_100", tag("100", "にち"), "ひゃくにち"},
    {"day_104", tag("104", "にち"), "ひゃくよっか"},
    {"day_300", tag("300", "にち"), "さんびゃくにち"},
    {"day_katakana_counter", tag("2", "ニチ"), "ふつか"},

    // Hours.
    {"hour_1", tag("1", "じかん"), "いちじかん"},
    {"hour_4", tag("4", "じかん"), "よじかん"},
    {"hour_7", tag("7", "じかん"), "しちじかん"},
    {"hour_9", tag("9", "じかん"), "くじかん"},
    {"hour_10", tag("10", "じかん"), "じゅうじかん"},
    {"hour_14", tag("14", "じかん"), "じゅうよじかん"},
    {"hour_24", tag("24", "じかん"), "にじゅうよじかん"},
    {"hour_40", tag("40", "じかん"), "よんじゅうじかん"},
    {"hour_77", tag("77", "じかん"), "ななじゅうしちじかん"},
    {"hour_100", tag("100", "じかん"), "ひゃくじかん"},

    // Sound changes of hundreds, thousands and the large units.
    {"n_300", tag("300", "こ"), "さんびゃくこ"},
    {"n_600", tag("600", "こ"), "ろっぴゃくこ"},
    {"n_800", tag("800", "こ"), "はっぴゃくこ"},
    {"n_1000", tag("1000", "こ"), "せんこ"},
    {"n_3000", tag("3000", "こ"), "さんぜんこ"},
    {"n_8000", tag("8000", "こ"), "はっせんこ"},
    {"n_10000", tag("10000", "こ"), "いちまんこ"},
    {"n_10000000", tag("10000000", "こ"), "いっせんまんこ"},
    {"n_15000000", tag("15000000", "こ"), "せんごひゃくまんこ"},
    {"n_100000000", tag("100000000", "こ"), "いちおくこ"},
    {"n_max_ten_digits", tag("9999999999", "こ"),
     "きゅうじゅうきゅうおくきゅうせんきゅうひゃくきゅうじゅうきゅうまん"
     "きゅうせんきゅうひゃくきゅうじゅうきゅうこ"},
    {"n_mixed", tag("1234567890", "じかん"),
     "じゅうにおくさんぜんよんひゃくごじゅうろくまんななせんはっぴゃくきゅうじゅうじかん"},
    {"n_days_large", tag("100004", "にち"), "じゅうまんよっか"},
    {"n_1_cho", tag("1000000000000", "こ"), "いっちょうこ"},
    {"n_10_cho", tag("10000000000000", "こ"), "じゅっちょうこ"},
    {"n_8_cho_1", tag("8000000000001", "こ"), "はっちょういちこ"},
    {"n_beyond_cho", tag("12345678901234567", "こ"),
     "いちにさんよんごろくななはちきゅうぜろいちにさんよんごろくななこ"},

    // Tag forms and malformed input.
    {"zero", tag("0", "じかん"), "ぜろじかん"},
    {"leading_zeros", tag("007", "じかん"), "しちじかん"},
    {"negative", tag("-3", "こ"), "まいなすさんこ"},
    {"lowercase_and_reordered", "<numk counter=じかん val=\"5\">", "ごじかん"},
    {"no_counter", "<NUMK VAL=12>", "じゅうに"},
    {"no_value", "あ<NUMK COUNTER=にち>い", "あい"},
    {"value_not_a_number", "あ<NUMK VAL=3x COUNTER=にち>い", "あい"},
    {"value_empty", "あ<NUMK VAL= COUNTER=にち>い", "あい"},
    {"unknown_tag_dropped", "あ<FOO BAR=1>い<>う", "あいう"},
    {"unterminated_tag_ends_reading", "あい<NUMK VAL=3 COUNTER=にち", "あい"},
    {"apostrophes_only", "'''", ""},
    {"invalid_utf8_dropped", "あ\xff\xe3\x81い\xe3", "あい"},
};

// Failures and test listings name the case, not its bytes.
void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no set-up, because the function under test keeps no state; the class only ties the row
// type to TEST_P.
class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, ReadsTheNotation) {
    EXPECT_EQ(speechReading(GetParam().koe), GetParam().reading);
}

// The last argument replaces the default numbering by the row's name, so a single case can be
// picked with a filter, such as Cases/ReadingTest.ReadsTheNotation/day_20.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string{row.param.name}; });

}  // namespace
}  // namespace mk::speech

/*
 * Turns the speech notation into kana in one left-to-right pass: text is copied character by
 * character and a NUMK tag is replaced by the reading of its number. The tag's digits become a
 * value that countedReading sends down the day, hour or plain path. Numbers are built in groups of
 * four digits, and the very last digit comes from a table chosen by the counter. The counter text
 * itself goes through speechReading, so the two readers call each other. No function keeps state
 * between calls.
 */
#include "speech/Reading.h"

#include <array>
#include <optional>
#include <vector>

namespace mk::speech {

namespace {

using Ones = std::array<std::string_view, 10>;

// Entry 0 is empty in the Ones tables because a zero digit is silent inside a number: 30 is just
// さんじゅう.
constexpr Ones kPlainOnes{"", "いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう"};
// The last digit before "じかん" and "にち" (17 → じゅうしちにち, 9 → くじかん).
constexpr Ones kHourOnes{"", "いち", "に", "さん", "よ", "ご", "ろく", "しち", "はち", "く"};
constexpr Ones kDayOnes{"", "いち", "に", "さん", "よん", "ご", "ろく", "しち", "はち", "く"};
// Unlike the Ones tables this one names zero, since digit-by-digit reading says each digit.
constexpr std::array<std::string_view, 10> kDigits{"ぜろ", "いち", "に",   "さん", "よん",
                                                   "ご",   "ろく", "なな", "はち", "きゅう"};
// Days 0 to 10 said as a duration; 4 is never looked up here (every ...4 ends in よっか).
constexpr std::array<std::string_view, 11> kFirstDays{"ぜろにち", "いちにち", "ふつか", "みっか",
                                                      "よっか",   "いつか",   "むいか", "なのか",
                                                      "ようか",   "ここのか", "とおか"};

// The four units in cardinal cover 16 digits; from this value on, its modulo would drop the
// leading ones.
constexpr std::uint64_t kDigitByDigitFrom = 10'000'000'000'000'000ULL;  // 10^16

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// 1 to 9999. The one thousand before a large unit is いっせん (いっせんまん).
std::string groupReading(unsigned v, const Ones& ones, bool beforeLargeUnit) {
    std::string out;
    const unsigned thousands = v / 1000;
    const unsigned hundreds = v / 100 % 10;
    const unsigned tens = v / 10 % 10;
    const unsigned unit = v % 10;
    if (thousands == 1) {
        // Only a bare 1000 takes いっせん: 10000000 is いっせんまん, but 15000000 is せんごひゃくまん.
        out += (v == 1000 && beforeLargeUnit) ? "いっせん" : "せん";
    } else if (thousands == 3) {
        out += "さんぜん";
    } else if (thousands == 8) {
        out += "はっせん";
    } else if (thousands != 0) {
        out.append(kPlainOnes[thousands]).append("せん");
    }
    if (hundreds == 1) {
        out += "ひゃく";
    } else if (hundreds == 3) {
        out += "さんびゃく";
    } else if (hundreds == 6) {
        out += "ろっぴゃく";
    } else if (hundreds == 8) {
        out += "はっぴゃく";
    } else if (hundreds != 0) {
        out.append(kPlainOnes[hundreds]).append("ひゃく");
    }
    if (tens == 1) {
        out += "じゅう";
    } else if (tens != 0) {
        out.append(kPlainOnes[tens]).append("じゅう");
    }
    // The caller's table applies to the unit digit alone; higher digits use kPlainOnes, so 77
    // hours is ななじゅうしちじかん.
    out += ones[unit];
    return out;
}

// Before ちょう a final いち, はち or じゅう closes with a small っ (いっちょう, じゅっちょう).
void geminateBeforeCho(std::string& s) {
    for (const auto& [tail, closed] :
         {std::pair<std::string_view, std::string_view>{"いち", "いっ"},
          {"はち", "はっ"},
          {"じゅう", "じゅっ"}}) {
        if (endsWith(s, tail)) {
            // The sizes are in bytes, but the tail is made of whole characters, so the cut never
            // splits one.
            s.resize(s.size() - tail.size());
            s += closed;
            return;
        }
    }
}

// 0 < n < 10^16; the last digit is said from `ones`.
std::string cardinal(std::uint64_t n, const Ones& ones) {
    static constexpr std::array<std::pair<std::uint64_t, std::string_view>, 4> kUnits{{
        {1'000'000'000'000ULL, "ちょう"},
        {100'000'000ULL, "おく"},
        {10'000ULL, "まん"},
        {1ULL, ""},
    }};
    std::string out;
    for (const auto& [size, name] : kUnits) {
        // Takes four digits at a time: 1234567890 gives 0, 12, 3456 and 7890.
        const auto group = static_cast<unsigned>(n / size % 10'000);
        // An empty group drops its unit name too: 100000000 is いちおく, with no まん after it.
        if (group == 0) {
            continue;
        }
        // Only the group without a unit name touches the counter, so the others keep the plain
        // digits.
        std::string part = groupReading(group, size == 1 ? ones : kPlainOnes, size != 1);
        if (name == "ちょう") {
            geminateBeforeCho(part);
        }
        out += part;
        out += name;
    }
    return out;
}

std::string digitByDigit(std::string_view digits) {
    std::string out;
    for (const char c : digits) {
        out += kDigits[static_cast<std::size_t>(c - '0')];
    }
    return out;
}

std::string dayReading(std::uint64_t n) {
    // よっか replaces the last digit as well as the counter: 24 is cardinal(20), にじゅう, plus よっか. For
    // 4 itself nothing comes before it.
    if (n % 10 == 4) {
        return (n == 4 ? std::string{} : cardinal(n - 4, kDayOnes)) + "よっか";
    }
    if (n < kFirstDays.size()) {
        return std::string{kFirstDays[n]};
    }
    // Only 20 itself is はつか; 120 goes on to the line below and becomes ひゃくにじゅうにち.
    if (n == 20) {
        return "はつか";
    }
    return cardinal(n, kDayOnes) + "にち";
}

// Decodes one UTF-8 character at s[i]; its length, or 0 when the bytes there are not valid UTF-8.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // The caller must pass i below s.size().
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07u;
    } else {
        // Stray continuation bytes end here, as do C0 and C1, which could only begin overlong
        // forms, and F5 and up, which would exceed U+10FFFF.
        return 0;
    }
    if (s.size() - i < len) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0u) != 0x80u) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Two-byte overlong forms are already excluded by the lead byte; E0 80 80, for example,
    // decodes to 0 and is caught here.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return (overlong || surrogate || cp > 0x10FFFF) ? 0 : len;
}

// Katakana counters match their hiragana spelling (ニチ → にち): U+30A1..U+30F6 → U+3041..U+3096.
std::string toHiragana(std::string_view s) {
    std::string out{s};
    for (std::size_t i = 0; i + 2 < out.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(out[i]);
        const auto b1 = static_cast<unsigned char>(out[i + 1]);
        const auto b2 = static_cast<unsigned char>(out[i + 2]);
        if (b0 != 0xE3 || (b1 & 0xC0u) != 0x80u || (b2 & 0xC0u) != 0x80u) {
            continue;
        }
        const unsigned cp = ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);  // low 12 bits of U+3xxx
        if (cp >= 0x0A1 && cp <= 0x0F6) {
            // ニ is E3 83 8B, low bits 0x0CB; less 0x60 that is 0x06B, written back as 81 AB, which
            // makes に. The first byte is E3 in both scripts.
            const unsigned h = cp - 0x60;
            out[i + 1] = static_cast<char>(0x80 | (h >> 6));
            out[i + 2] = static_cast<char>(0x80 | (h & 0x3F));
            i += 2;
        }
    }
    return out;
}

// Changes ASCII letters only and does not depend on the locale, so bytes of multi-byte characters
// compare exactly.
char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The results are views into s, so its text must outlive them. Runs of blanks give no empty words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) {
            ++i;
        }
        if (i > start) {
            out.push_back(s.substr(start, i - start));
        }
    }
    return out;
}

// Removes only a full pair of quotes; a lone one stays, so VAL="5 is not a number.
std::string_view unquoted(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The body of a <NUMK ...> tag (without the brackets); nothing when its value is not a number.
std::string numberTagReading(std::string_view body) {
    std::optional<std::string_view> value;
    std::string counter;
    const auto parts = words(body);
    // Word 0 is the tag name. Attributes may come in any order, and a repeated one overrides the
    // earlier.
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const auto eq = parts[k].find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const auto key = parts[k].substr(0, eq);
        const auto val = unquoted(parts[k].substr(eq + 1));
        if (equalsIgnoringCase(key, "VAL")) {
            value = val;
        } else if (equalsIgnoringCase(key, "COUNTER")) {
            // The tag body ends at the first '>', so a '<' in here is never closed and the
            // recursion goes no deeper than this call.
            counter = speechReading(val);
        }
    }
    if (!value) {
        return {};
    }
    std::string_view digits = *value;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
    }
    // Keeps one digit so that 000 is still 0. This must come before the length test, or a short
    // number padded with zeros would be read digit by digit.
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    std::string out = negative ? "まいなす" : "";
    // Sixteen digits stay below 10^16, so the sum below cannot overflow; longer values are read
    // from the text and may have any length.
    if (digits.size() > 16) {
        return out + digitByDigit(digits) + counter;
    }
    std::uint64_t n = 0;
    for (const char c : digits) {
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return out + countedReading(n, counter);
}

}  // namespace

std::string countedReading(std::uint64_t n, std::string_view counter) {
    if (n >= kDigitByDigitFrom) {
        return digitByDigit(std::to_string(n)) + std::string{counter};
    }
    // The hiragana form serves the comparison; a counter with no rule of its own keeps its
    // spelling.
    const std::string key = toHiragana(counter);
    if (key == "にち") {
        return dayReading(n);
    }
    // cardinal would return nothing for 0. Days are handled before this because dayReading has its
    // own entry for zero.
    if (n == 0) {
        return std::string{kDigits[0]} + std::string{counter};
    }
    if (key == "じかん") {
        return cardinal(n, kHourOnes) + "じかん";
    }
    return cardinal(n, kPlainOnes) + std::string{counter};
}

std::string speechReading(std::string_view koe) {
    std::string out;
    std::size_t i = 0;
    // Each branch moves i forward or leaves the loop, so the reading ends for any input.
    while (i < koe.size()) {
        const char c = koe[i];
        if (c == '\'') {
            ++i;
        } else if (c == '<') {
            const auto close = koe.find('>', i + 1);
            if (close == std::string_view::npos) {
                break;
            }
            const auto body = koe.substr(i + 1, close - i - 1);
            const auto tagWords = words(body);
            if (!tagWords.empty() && equalsIgnoringCase(tagWords.front(), "NUMK")) {
                out += numberTagReading(body);
            }
            i = close + 1;
        } else if (const std::size_t len = utf8Length(koe, i); len == 0) {
            // Skips a single byte, so a valid character right after a broken one survives: E3 81
            // followed by い still gives い.
            ++i;
        } else {
            out.append(koe.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace mk::speech

#pragma once
// The library's input notation turned into the plain kana an engine reads aloud. Pure functions:
// UTF-8 in, UTF-8 out.

#include <cstdint>
#include <string>
#include <string_view>

namespace mk::speech {

// Reads the notation: kana, the Japanese comma and full stop pass through; the accent mark ' is
// dropped; <NUMK VAL=n COUNTER=c> becomes the number said with its counter. Unknown tags and
// invalid UTF-8 are dropped, and an unterminated tag ends the reading.
std::string speechReading(std::string_view koe);

// The number said with its counter the way a duration is said ("にち": ふつか, "じかん": よじかん);
// any other counter is appended to the plain number. Numbers of 10^16 and more are read digit by
// digit.
std::string countedReading(std::uint64_t n, std::string_view counter);

}  // namespace mk::speech

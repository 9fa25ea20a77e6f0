// libFuzzer target: the reading of the speech notation must survive any text, and what it gives
// the engine must be plain UTF-8 that reads the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "speech/Reading.h"

namespace {

// Aborts rather than using assert, so it also works where NDEBUG is set, and libFuzzer reports the
// input as a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Written apart from utf8Length, so a mistake there is not repeated here.
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80                ? 1
                                : c >= 0xC2 && c < 0xE0 ? 2
                                : c >= 0xE0 && c < 0xF0 ? 3
                                : c >= 0xF0 && c < 0xF5 ? 4
                                                        : 0;
        if (len == 0 || i + len > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string reading = mk::speech::speechReading(text);
    check(isUtf8(reading));
    // With tags and accent marks gone, a second reading has nothing left to change, which the next
    // check relies on.
    check(reading.find_first_of("<'") == std::string::npos);
    check(mk::speech::speechReading(reading) == reading);

    // The first eight bytes serve as the number, in the machine's byte order, and the rest as the
    // counter, possibly empty.
    if (size >= sizeof(std::uint64_t)) {
        std::uint64_t n = 0;
        std::memcpy(&n, data, sizeof(n));
        const std::string_view counter = text.substr(sizeof(n));
        const std::string counted = mk::speech::countedReading(n, counter);
        check(!counted.empty());
        // countedReading appends a counter as given, so its result can be held to valid UTF-8 only
        // when the counter was valid.
        check(!isUtf8(counter) || isUtf8(counted));
    }
    return 0;
}

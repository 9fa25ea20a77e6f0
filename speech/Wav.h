#pragma once
// A 16-bit mono PCM WAV file's bytes. Pure.

#include <cstdint>
#include <string>
#include <vector>

namespace mk::speech {

std::string wavFileBytes(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace mk::speech

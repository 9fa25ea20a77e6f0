/*
 * Clamps the speed, then scales it linearly for eSpeak, logarithmically for SAPI.
 */
#include "speech/Pace.h"

#include <algorithm>
#include <cmath>

namespace mk::speech {

int clampedSpeed(int speed) {
    return std::clamp(speed, 50, 300);
}

int espeakWordsPerMinute(int speed) {
    return std::clamp(175 * clampedSpeed(speed) / 100, 80, 450);
}

int sapiRate(int speed) {
    // Speed 200 gives 10 × ln 2 / ln 3 ≈ 6.31, so 6.
    const double rate = 10.0 * std::log(clampedSpeed(speed) / 100.0) / std::log(3.0);
    return std::clamp(static_cast<int>(std::lround(rate)), -10, 10);
}

}  // namespace mk::speech

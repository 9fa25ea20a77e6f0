#pragma once
// The library's speed (percent of the normal pace) in each engine's own unit. Pure.

namespace mk::speech {

// The speed the library honours: 50 (half pace) to 300 (three times).
int clampedSpeed(int speed);

// eSpeak NG's words per minute: 175 is its normal pace.
int espeakWordsPerMinute(int speed);

// SAPI's rate: -10 is a third of the normal pace, 0 normal, +10 three times.
int sapiRate(int speed);

}  // namespace mk::speech

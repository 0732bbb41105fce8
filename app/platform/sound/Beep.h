#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts a sine tone of frequencyHz for durationMs and returns at once; the tone plays on a
// thread of its own, after any tone still playing. When no sound server answers, or the
// arguments make no tone, nothing is heard and nothing is said.
void Beep(int frequencyHz, int durationMs);

// The sound server to play to: $PULSE_SERVER when set, else the per-user socket when it exists
// ("unix:/run/user/1000/pulse/native"). Naming the server keeps the library from starting a
// daemon of its own. Empty: no server.
std::string FindSoundServer();

// Routes every later Beep to `handler` instead of the speaker (for tests of callers); an empty
// handler restores the real tone.
void SetBeepHandler(std::function<void(int frequencyHz, int durationMs)> handler);

// The samples of a sine tone, 16-bit mono at sampleRate, with short ramps at both ends so it
// starts and stops without a click. (1500, 40, 44100) → 1764 samples, 60 whole periods.
// Empty when a value is not positive or the frequency is above half the sample rate.
std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate);

inline constexpr int kBeepSampleRate = 44100; // samples per second sent to the sound server
inline constexpr int kLongestBeepMs = 10000;  // longer requests are cut to this

} // namespace platform

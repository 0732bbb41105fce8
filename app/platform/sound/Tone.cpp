/*
 * Builds the samples of a sine tone for Beep: it checks the arguments, caps the length, then
 * scales the sine at each sample by a fixed amplitude and a linear fade at both ends.
 */
#include "platform/sound/Beep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kAmplitude = 0.3 * 32767; // loud enough to hear, well clear of clipping
constexpr int kRampMs = 2;                 // fade in and out over this long

} // namespace

std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate) {
    if (frequencyHz <= 0 || durationMs <= 0 || sampleRate <= 0 || frequencyHz > sampleRate / 2)
        return {};
    durationMs = std::min(durationMs, kLongestBeepMs);
    // (44100, 40) gives 44100 * 40 / 1000 = 1764 samples; the 64-bit product cannot overflow.
    const auto count =
        static_cast<std::size_t>(static_cast<std::int64_t>(sampleRate) * durationMs / 1000);
    // At 44100 the ramp is 88 samples, and at most half the count, so the two fades never overlap.
    const std::size_t ramp =
        std::min<std::size_t>(static_cast<std::size_t>(sampleRate) * kRampMs / 1000, count / 2);
    const double step = 2 * std::numbers::pi * frequencyHz / sampleRate;

    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t fromEnd = std::min(i, count - 1 - i);
        // A ramp of 0 never passes this test, so it never divides by zero.
        const double envelope = fromEnd < ramp ? static_cast<double>(fromEnd) / ramp : 1.0;
        samples[i] = static_cast<std::int16_t>(
            std::lround(kAmplitude * envelope * std::sin(step * static_cast<double>(i))));
    }
    return samples;
}

} // namespace platform

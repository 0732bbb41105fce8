#pragma once

// Sound made at one rate played at another: the speech synthesiser's 22,050 samples a second
// into the mixer's 44,100. A windowed sinc, low-passed below the lower rate's Nyquist
// frequency, so no image of the voice is heard above it; made once, so its cost is no matter.
//
//   Resample(samples, 22050, 44100) → twice as many samples, the same sound

#include <vector>

namespace sound {

// `samples` at `fromRate` as samples at `toRate`; the same samples when the rates agree, and
// nothing for a rate below 1.
std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate);

} // namespace sound

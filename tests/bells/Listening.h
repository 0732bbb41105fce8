#pragma once

// Hearing the bells back from samples, without knowing when they were struck: onsets found by
// spectral flux, and the bell of each onset found as the nominal that grew most across it.
// For the tests of written and recorded sound.

#include <cstdint>
#include <vector>

namespace listening {

// Sample indices where a strike begins: peaks of the summed rise of a bank of filters tuned
// to the ring's nominals, at least `apartSeconds` apart. The nominals are where a strike is
// loudest and where the other bells' partials beat least. The peaks stand a fixed distance
// from the true starts, the same for every strike, so differences between onsets are exact to
// within the hop (0.7 ms).
std::vector<double> Onsets(const std::vector<float>& samples, int sampleRate,
                           const std::vector<double>& nominalsHz, double apartSeconds = 0.06);

// Of `candidatesHz`, the index of the one whose power rose most across `onset`.
int StruckNominal(const std::vector<float>& samples, int sampleRate, double onset,
                  const std::vector<double>& candidatesHz);

// Mean and standard deviation.
double Mean(const std::vector<double>& values);
double StandardDeviation(const std::vector<double>& values);

} // namespace listening

#include "sound/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound {

namespace {

constexpr int kLobes = 16; // the sinc's zero crossings each side, at the lower rate

double Sinc(double x) {
    if (std::abs(x) < 1e-9)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Blackman: a quiet stop band, so the cut-off leaves no ringing images.
double Window(double x, double half) {
    const double t = (x / half + 1.0) / 2.0; // 0 … 1 across the window
    if (t < 0.0 || t > 1.0)
        return 0.0;
    return 0.42 - 0.5 * std::cos(2 * std::numbers::pi * t) +
           0.08 * std::cos(4 * std::numbers::pi * t);
}

} // namespace

std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate) {
    if (fromRate < 1 || toRate < 1)
        return {};
    if (fromRate == toRate || samples.empty())
        return samples;
    const double step = static_cast<double>(fromRate) / toRate; // input samples an output sample
    const double cutoff = std::min(1.0, 1.0 / step);            // of the input's Nyquist
    const double half = kLobes / cutoff; // the window's half width, in input samples
    const auto count = static_cast<std::size_t>(std::ceil(samples.size() / step));
    std::vector<float> out(count);
    const auto last = static_cast<std::int64_t>(samples.size()) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(at - half)));
        const auto end =
            std::min<std::int64_t>(last, static_cast<std::int64_t>(std::floor(at + half)));
        double sum = 0.0;
        for (std::int64_t k = first; k <= end; ++k) {
            const double x = at - static_cast<double>(k);
            sum +=
                samples[static_cast<std::size_t>(k)] * cutoff * Sinc(x * cutoff) * Window(x, half);
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

} // namespace sound

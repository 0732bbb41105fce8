#include "sound/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace sound {

namespace {

constexpr int kLobes = 16;                 // the sinc's zero crossings each side, at the lower rate
constexpr std::int64_t kMostPhases = 4096; // kernels worked out beforehand, at most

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
    // Output sample i stands at input position i·up/down: `up` phases between input samples.
    const std::int64_t common = std::gcd(fromRate, toRate);
    const std::int64_t up = toRate / common, down = fromRate / common;
    const double step = static_cast<double>(down) / static_cast<double>(up);
    const double cutoff = std::min(1.0, 1.0 / step); // of the input's Nyquist frequency
    const double half = kLobes / cutoff;             // the window's half width, input samples
    const auto reach = static_cast<std::int64_t>(std::ceil(half));
    const std::int64_t taps = 2 * reach + 1; // input samples base − reach … base + reach
    const auto kernel = [&](double x) { return cutoff * Sinc(x * cutoff) * Window(x, half); };

    // The kernel of each phase, once, when the phases are few (22,050 → 44,100 has two).
    std::vector<double> table;
    if (up <= kMostPhases) {
        table.resize(static_cast<std::size_t>(up * taps));
        for (std::int64_t phase = 0; phase < up; ++phase)
            for (std::int64_t k = 0; k < taps; ++k)
                table[static_cast<std::size_t>(phase * taps + k)] =
                    kernel(static_cast<double>(phase) / static_cast<double>(up) +
                           static_cast<double>(reach - k));
    }
    const auto count = static_cast<std::int64_t>(std::ceil(
        static_cast<double>(samples.size()) * static_cast<double>(up) / static_cast<double>(down)));
    const auto size = static_cast<std::int64_t>(samples.size());
    std::vector<float> out(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t base = i * down / up;  // the input sample at or before
        const std::int64_t phase = i * down % up; // how far past it, in 1/up
        double sum = 0.0;
        for (std::int64_t k = 0; k < taps; ++k) {
            const std::int64_t at = base - reach + k;
            if (at < 0 || at >= size)
                continue;
            const double weight =
                table.empty() ? kernel(static_cast<double>(phase) / static_cast<double>(up) +
                                       static_cast<double>(reach - k))
                              : table[static_cast<std::size_t>(phase * taps + k)];
            sum += samples[static_cast<std::size_t>(at)] * weight;
        }
        out[static_cast<std::size_t>(i)] = static_cast<float>(sum);
    }
    return out;
}

} // namespace sound

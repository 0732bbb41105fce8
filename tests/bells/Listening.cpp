#include "tests/bells/Listening.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace listening {

namespace {

constexpr int kWindow =
    4096;                // samples each filter hears: long enough to part neighbouring nominals
constexpr int kHop = 32; // samples between spectra: the onsets' grain
// A strike's energy over the model's misfit: strikes stand 800 and more times above it, the
// beats of steady bells (which the model foresees) 120 and less.
constexpr double kLeastStrikeOverMisfit = 300;
constexpr int kCompareHops = 16; // the change is measured over this many hops

// Power at `hz` over [from, from + length), Hann-windowed.
double Power(const std::vector<float>& samples, int sampleRate, double hz, double from,
             int length) {
    std::complex<double> sum = 0;
    const double turn = 2 * std::numbers::pi * hz / sampleRate;
    for (int i = 0; i < length; ++i) {
        const auto at = static_cast<std::int64_t>(from) + i;
        if (at < 0 || at >= static_cast<std::int64_t>(samples.size()))
            continue;
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / length);
        sum += hann * samples[static_cast<std::size_t>(at)] * std::polar(1.0, -turn * i);
    }
    return std::norm(sum);
}

// Solves m x = v in place by elimination with partial pivoting (m is n × n, row-major).
std::vector<double> Solve(std::vector<double> m, std::vector<double> v, std::size_t n) {
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(m[r * n + c]) > std::abs(m[pivot * n + c]))
                pivot = r;
        for (std::size_t k = 0; k < n; ++k)
            std::swap(m[c * n + k], m[pivot * n + k]);
        std::swap(v[c], v[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = m[r * n + c] / m[c * n + c];
            for (std::size_t k = c; k < n; ++k)
                m[r * n + k] -= f * m[c * n + k];
            v[r] -= f * v[c];
        }
    }
    std::vector<double> x(n);
    for (std::size_t r = n; r-- > 0;) {
        double sum = v[r];
        for (std::size_t k = r + 1; k < n; ++k)
            sum -= m[r * n + k] * x[k];
        x[r] = sum / m[r * n + r];
    }
    return x;
}

// The filters' rise is as broad as their window, and the other bells beat through it. So the
// ringing before the strike is modelled and taken away: every partial of the ring, fitted as a
// steady sine over 45 ms that end well before the rise, is carried on past it; what is left is
// the new strike, and it starts where the remainder's energy first reaches a fifth of its peak.
double Sharpen(const std::vector<float>& samples, int sampleRate, std::size_t coarse,
               const std::vector<double>& ringHz) {
    const auto ms = [sampleRate](int count) {
        return static_cast<std::ptrdiff_t>(sampleRate) * count / 1000;
    };
    const auto c = static_cast<std::ptrdiff_t>(coarse);
    const std::ptrdiff_t fitFrom = c - ms(70), fitTo = c - ms(25), end = c + ms(25);
    if (fitFrom < 0 || end > static_cast<std::ptrdiff_t>(samples.size()))
        return static_cast<double>(coarse);
    const std::size_t n = 2 * ringHz.size();
    const auto column = [&](std::ptrdiff_t at, std::vector<double>& a) {
        const double t = static_cast<double>(at - fitTo) / sampleRate;
        for (std::size_t f = 0; f < ringHz.size(); ++f) {
            a[2 * f] = std::cos(2 * std::numbers::pi * ringHz[f] * t);
            a[2 * f + 1] = std::sin(2 * std::numbers::pi * ringHz[f] * t);
        }
    };
    std::vector<double> m(n * n, 0.0), v(n, 0.0), a(n);
    for (std::ptrdiff_t at = fitFrom; at < fitTo; ++at) {
        column(at, a);
        const double x = samples[static_cast<std::size_t>(at)];
        for (std::size_t i = 0; i < n; ++i) {
            v[i] += a[i] * x;
            for (std::size_t j = 0; j < n; ++j)
                m[i * n + j] += a[i] * a[j];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        m[i * n + i] +=
            1e-3 * static_cast<double>(fitTo - fitFrom); // near-equal partials stay tame
    const std::vector<double> weights = Solve(m, v, n);
    // How well the model fits where it was fitted: a strike stands far above this.
    // What the fitted partials leave unexplained at one sample.
    const auto rest = [&](std::ptrdiff_t at) {
        column(at, a);
        double model = 0;
        for (std::size_t i = 0; i < n; ++i)
            model += weights[i] * a[i];
        return samples[static_cast<std::size_t>(at)] - model;
    };
    double misfit = 0;
    for (std::ptrdiff_t at = fitFrom; at < fitTo; ++at) {
        const double left = rest(at);
        misfit += left * left;
    }
    misfit *= static_cast<double>(2 * (ms(1) / 2)) / static_cast<double>(fitTo - fitFrom);
    std::vector<double> energy(static_cast<std::size_t>(end - fitTo) + 1, 0.0);
    for (std::ptrdiff_t at = fitTo; at < end; ++at) {
        const double left = rest(at);
        energy[static_cast<std::size_t>(at - fitTo) + 1] =
            energy[static_cast<std::size_t>(at - fitTo)] + left * left;
    }
    const std::ptrdiff_t half = ms(1) / 2; // energy over 1 ms around each sample
    std::vector<double> level;
    for (std::ptrdiff_t i = half; i + half < end - fitTo; ++i)
        level.push_back(energy[static_cast<std::size_t>(i + half)] -
                        energy[static_cast<std::size_t>(i - half)]);
    const double peak = *std::max_element(level.begin(), level.end());
    if (peak < kLeastStrikeOverMisfit * misfit)
        return -1; // the ringing went on as it was: no strike here
    for (std::size_t i = 0; i < level.size(); ++i)
        if (level[i] >= 0.2 * peak)
            return static_cast<double>(fitTo + half + static_cast<std::ptrdiff_t>(i));
    return static_cast<double>(coarse);
}

} // namespace

std::vector<double> Onsets(const std::vector<float>& samples, int sampleRate,
                           const std::vector<double>& nominalsHz, double apartSeconds) {
    // Every partial of every bell, near-equal ones once.
    std::vector<double> ringHz;
    for (double nominal : nominalsHz)
        for (double ratio : {0.25, 0.5, 0.6, 0.75, 1.0}) {
            const double hz = nominal * ratio;
            if (std::none_of(ringHz.begin(), ringHz.end(),
                             [hz](double f) { return std::abs(f - hz) < 2; }))
                ringHz.push_back(hz);
        }
    // A Hann-windowed filter at each nominal, read every hop.
    std::vector<std::vector<std::complex<double>>> filters;
    for (double hz : nominalsHz) {
        std::vector<std::complex<double>> filter(kWindow);
        for (int i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kWindow);
            filter[static_cast<std::size_t>(i)] =
                std::polar(hann, -2 * std::numbers::pi * hz * i / sampleRate);
        }
        filters.push_back(std::move(filter));
    }
    std::vector<std::vector<double>> levels; // per hop, per nominal
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kHop) {
        std::vector<double> level;
        for (const auto& filter : filters) {
            std::complex<double> sum = 0;
            for (int i = 0; i < kWindow; ++i)
                sum += filter[static_cast<std::size_t>(i)] *
                       static_cast<double>(samples[start + static_cast<std::size_t>(i)]);
            level.push_back(std::abs(sum));
        }
        levels.push_back(std::move(level));
    }
    std::vector<double> flux(levels.size(), 0.0);
    for (std::size_t t = kCompareHops; t < levels.size(); ++t)
        for (std::size_t k = 0; k < levels[t].size(); ++k)
            flux[t] += std::max(0.0, levels[t][k] - levels[t - kCompareHops][k]);
    const double top = flux.empty() ? 0 : *std::max_element(flux.begin(), flux.end());
    const double threshold = 0.3 * top; // the beats of steady bells stay below it
    const auto apart = static_cast<std::size_t>(apartSeconds * sampleRate / kHop);
    std::vector<double> onsets;
    for (std::size_t t = 1; t < flux.size(); ++t) {
        if (flux[t] < threshold)
            continue;
        // The highest point of this rise, within the least spacing of strikes.
        const std::size_t end = std::min(flux.size(), t + apart);
        const std::size_t peak = static_cast<std::size_t>(
            std::max_element(flux.begin() + static_cast<std::ptrdiff_t>(t),
                             flux.begin() + static_cast<std::ptrdiff_t>(end)) -
            flux.begin());
        const std::size_t coarse = peak * kHop + kWindow / 2;
        if (const double onset = Sharpen(samples, sampleRate, coarse, ringHz); onset >= 0)
            onsets.push_back(onset);
        t = peak + apart;
    }
    return onsets;
}

int StruckNominal(const std::vector<float>& samples, int sampleRate, double onset,
                  const std::vector<double>& candidatesHz) {
    const int length = sampleRate / 10; // 100 ms: a few hertz of resolution
    int best = -1;
    double bestRise = -1e300;
    for (std::size_t i = 0; i < candidatesHz.size(); ++i) {
        const double after =
            Power(samples, sampleRate, candidatesHz[i], onset + sampleRate / 100, length);
        const double before =
            Power(samples, sampleRate, candidatesHz[i], onset - length - sampleRate / 50, length);
        if (after - before > bestRise) {
            bestRise = after - before;
            best = static_cast<int>(i);
        }
    }
    return best;
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double StandardDeviation(const std::vector<double>& values) {
    const double mean = Mean(values);
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return values.size() < 2 ? 0 : std::sqrt(sum / static_cast<double>(values.size() - 1));
}

} // namespace listening

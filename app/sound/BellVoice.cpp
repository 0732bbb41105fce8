#include "sound/BellVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

struct PartialShape {
    double ratio;       // frequency relative to the nominal
    double level;       // amplitude relative to the nominal's
    double decaySecond; // time constant at the reference pitch, seconds
};

// The nominal carries the strike; the hum lingers after the rest has gone.
constexpr PartialShape kShapes[CBellVoice::kPartials] = {
    {0.25, 0.30, 1.20}, // hum
    {0.50, 0.25, 0.80}, // prime
    {0.60, 0.35, 0.70}, // tierce
    {0.75, 0.15, 0.50}, // quint
    {1.00, 1.00, 0.45}, // nominal
};

constexpr double kReferenceHz = 622.25;  // the tenor of eight rings for the times above
constexpr double kMostStretch = 2.0;     // lower bells ring longer, but at most this much
constexpr double kSilenceLog = 6.907755; // ln(1000): -60 dB ends the voice
constexpr double kLevelSum = 2.05;       // the levels above added: a strike peaks near `gain`

} // namespace

void CBellVoice::Strike(double nominalHz, int sampleRate, float gain) {
    const double rate = std::max(sampleRate, 1);
    const double stretch = std::min(kMostStretch, std::sqrt(kReferenceHz / nominalHz));
    double longest = 0;
    for (int p = 0; p < kPartials; ++p) {
        const PartialShape& shape = kShapes[p];
        const double hz = nominalHz * shape.ratio;
        const double tau = shape.decaySecond * stretch;
        const double shrink = std::exp(-1.0 / (tau * rate));
        const double turn = 2 * std::numbers::pi * hz / rate;
        Partial& partial = m_partials[p];
        partial.re = 1;
        partial.im = 0;
        partial.wr = shrink * std::cos(turn);
        partial.wi = shrink * std::sin(turn);
        // A partial at or above half the sample rate would fold back as a false note.
        partial.amplitude = hz < rate / 2 ? gain * shape.level / kLevelSum : 0;
        longest = std::max(longest, tau);
    }
    m_nLeft = static_cast<std::int64_t>(std::ceil(longest * kSilenceLog * rate));
    m_nAttack = std::max(1, static_cast<int>(kAttackSeconds * rate));
    m_nAge = 0;
}

void CBellVoice::MixInto(float* out, int frames) {
    const int count = static_cast<int>(std::min<std::int64_t>(frames, m_nLeft));
    for (int i = 0; i < count; ++i) {
        double sum = 0;
        for (Partial& partial : m_partials) {
            const double re = partial.re * partial.wr - partial.im * partial.wi;
            partial.im = partial.re * partial.wi + partial.im * partial.wr;
            partial.re = re;
            sum += partial.amplitude * partial.im;
        }
        if (m_nAge < m_nAttack)
            sum *= static_cast<double>(++m_nAge) / m_nAttack;
        out[i] += static_cast<float>(sum);
    }
    m_nLeft -= count;
}

} // namespace sound

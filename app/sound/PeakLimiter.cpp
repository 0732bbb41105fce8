#include "sound/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

// Above kKnee the sample is bent smoothly towards kCeiling, which it never reaches: tanh keeps
// the slope 1 at the knee, so there is no corner to hear.
float RoundOff(float sample) {
    constexpr float room = CPeakLimiter::kCeiling - CPeakLimiter::kKnee;
    const float size = std::abs(sample);
    if (size <= CPeakLimiter::kKnee)
        return sample;
    const float bent = CPeakLimiter::kKnee + room * std::tanh((size - CPeakLimiter::kKnee) / room);
    return std::copysign(std::min(bent, CPeakLimiter::kCeiling), sample);
}

} // namespace

void CPeakLimiter::Reset(int sampleRate) {
    const double rate = std::max(sampleRate, 1);
    m_attack = 1 - std::exp(-1 / (kAttackSeconds * rate));
    m_release = std::exp(-1 / (kReleaseSeconds * rate));
    m_envelope = 0;
    m_gain = 1;
}

void CPeakLimiter::Process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        const double size = std::abs(samples[i]);
        if (size > m_envelope)
            m_envelope += (size - m_envelope) * m_attack;
        else
            m_envelope *= m_release;
        m_gain = m_envelope > kThreshold ? static_cast<float>(kThreshold / m_envelope) : 1.0f;
        samples[i] = RoundOff(samples[i] * m_gain);
    }
}

} // namespace sound

#pragma once

// Keeps the mixed bells below full scale. A single strike peaks near the mixer's strike gain,
// but on many bells at a fast pace dozens of voices ring at once and their sum would reach full
// scale and clip, harshly. The limiter follows the level of the mix and turns the gain down
// gently when it passes kThreshold (quickly as the level rises, slowly as it falls, so the
// bells swell and fade rather than pump); whatever overshoots while the gain comes down is
// rounded off smoothly below kCeiling. Below the threshold the samples pass unchanged, so a few
// bells at a normal pace sound exactly as they were struck.
//
//   CPeakLimiter limiter;
//   limiter.Reset(44100);
//   limiter.Process(block, 512); // in place; every sample within ±kCeiling afterwards

namespace sound {

class CPeakLimiter {
public:
    static constexpr float kThreshold = 0.7f; // the level the gain brings the mix back to
    static constexpr float kKnee = 0.85f;     // above this the soft rounding begins
    static constexpr float kCeiling = 0.95f;  // no sample goes beyond it: 31,130 of 32,767
    static constexpr double kAttackSeconds = 0.001;
    static constexpr double kReleaseSeconds = 0.4;

    // Unity gain again, timed for `sampleRate`.
    void Reset(int sampleRate);

    // Limits `frames` samples in place.
    void Process(float* samples, int frames);

    float Gain() const { return m_gain; } // the gain it applies now, 0 … 1

private:
    double m_envelope = 0; // the followed level of the mix
    double m_attack = 0;   // the envelope's step towards a higher level, per sample
    double m_release = 0;  // its decay towards a lower level, per sample
    float m_gain = 1;      // kThreshold / envelope, at most 1
};

} // namespace sound

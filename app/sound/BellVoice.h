#pragma once

// One struck bell, synthesised: the partials of a tuned church bell relative to its nominal
// (hum 0.25, prime 0.5, tierce 0.6, quint 0.75, nominal 1), each a sine that dies away
// exponentially, the hum slowest, all brought in over a short attack. Each partial is a phasor
// turned and shrunk by one complex multiplication a sample, so a voice costs a few multiplies
// a sample and never allocates.
//
//   CBellVoice voice;
//   voice.Strike(622.3, 44100, 0.2f); // the tenor of eight
//   voice.MixInto(block, 512);        // adds its next 512 samples to block

#include <cstdint>

namespace sound {

class CBellVoice {
public:
    static constexpr int kPartials = 5;             // hum, prime, tierce, quint, nominal
    static constexpr double kAttackSeconds = 0.002; // the strike's rise from silence

    // Starts the bell afresh: nominal at nominalHz, peak level about `gain` (1 is full scale).
    void Strike(double nominalHz, int sampleRate, float gain);
    void Silence() { m_nLeft = 0; } // stops it at once

    // Adds the next `frames` samples to `out`; a silent voice adds nothing.
    void MixInto(float* out, int frames);

    bool IsSounding() const { return m_nLeft > 0; }
    std::int64_t SamplesLeft() const { return m_nLeft; } // until it has died away (-60 dB)

private:
    struct Partial {
        double re = 0, im = 0; // the phasor; the sound is its imaginary part
        double wr = 0, wi = 0; // its turn and decay per sample
        double amplitude = 0;  // level relative to the nominal, with the strike's gain
    };
    Partial m_partials[kPartials]; //
    std::int64_t m_nLeft = 0;      // samples until silence
    int m_nAttack = 1;             // attack length, samples
    int m_nAge = 0;                // samples since the strike, counted up to the attack's end
};

} // namespace sound

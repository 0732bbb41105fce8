#include "sound/BellTuning.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

// Semitones below the octave's top note of each step down a major scale: do, ti, la, so, fa,
// mi, re.
constexpr int kStepsDown[7] = {0, 1, 3, 5, 7, 8, 10};

} // namespace

double NominalHz(int bell) {
    bell = std::clamp(bell, 0, kMostStruckBells - 1);
    const int semitones = 12 * (bell / 7) + kStepsDown[bell % 7];
    return kTrebleNominalHz * std::exp2(-semitones / 12.0);
}

int StruckStage(int stage) {
    return std::clamp(stage, 0, kMostStruckBells);
}

} // namespace sound

#pragma once

// The pitches of the ring. The bells stand on a descending major scale from the treble, and
// the scale goes on into lower octaves on higher stages, so the treble keeps its note whatever
// the stage: on eight bells the tenor is an octave below the treble.
//   NominalHz(0) → 1244.5 (the treble, D♯6); NominalHz(7) → 622.3 (the tenor of eight, D♯5);
//   NominalHz(32) → 58.3, the lowest bell struck.

namespace sound {

inline constexpr int kMostStruckBells = 33;         // wider rows are struck as this many bells
inline constexpr double kTrebleNominalHz = 1244.51; // so the tenor of eight is a real ring's D♯

// The nominal of bell `bell` (0 is the treble); bells past kMostStruckBells read as the last.
double NominalHz(int bell);

// The bells a row of `stage` is struck on: the stage, at most kMostStruckBells, at least 0.
int StruckStage(int stage);

} // namespace sound

#pragma once

// How well a ringer struck: each of their blows against the place the rhythm gave it, and the
// figures ringers' simulators report, for handstrokes, backstrokes and all blows together.
//
//   Blow blow{3, 1, 1, true, 1500.0, 1530.0};          // row 3, the 2nd in 2nds, 30 ms late
//   Score score = ScoreBlows({blow});                  // score.all.meanMs == 30

#include <cstdint>
#include <optional>
#include <vector>

namespace practice {

// One blow of the ringer's bell: where it should have fallen and where it did.
struct Blow {
    std::int64_t row = 0; // from 1, the first row struck; odd rows are handstrokes
    int bell = 0;         // from 0, the treble
    int place = 0;        // from 0, the lead
    bool handstroke = true;
    double expectedMs = 0;          // on the ringing's clock, from its start
    std::optional<double> struckMs; // none: missed
    bool clash = false;             // struck nearer another bell's place than its own

    bool Missed() const { return !struckMs; }
    double ErrorMs() const { return struckMs ? *struckMs - expectedMs : 0; } // + late, − early
};

// The figures for one kind of blow. The mean is signed (late is positive); the standard
// deviation is about that mean, the RMS about the true place. Missed blows count only in
// `blows` and `missed`, and as outside ±50 ms.
struct StrokeScore {
    int blows = 0;   // the ringer's blows, missed ones included
    int missed = 0;  // not struck
    int clashes = 0; // struck nearer another bell's place
    double meanMs = 0;
    double sdMs = 0;
    double rmsMs = 0;
    double within50 = 0; // share of all the blows struck within ±50 ms, 0 … 1
};

struct Score {
    StrokeScore hand;
    StrokeScore back;
    StrokeScore all;
};

inline constexpr double kGoodMs = 20; // a blow this close is well struck
inline constexpr double kFairMs = 50; // and this close still fair

Score ScoreBlows(const std::vector<Blow>& blows);

} // namespace practice

#pragma once

// When each blow falls. The peal speed is the minutes 5,040 changes take on the stage being
// rung, the handstroke gap counted, as ringers and simulators count it: the interval between
// blows is minutes × 60,000 / (5,040 × (n + g/2)) ms for n bells struck and a gap of g blows,
// so a change takes the same time on every stage and blows come closer on more bells. Blows
// are evenly spaced, and every handstroke row has `gap` blows of silence before it; the gap
// goes in tenths of a blow. Rows are counted as common/Strokes.h counts them: row 0 is the
// rounds the braid starts from, row 1 the first change, a handstroke, and every odd row a
// handstroke. Before row 0 the bells ring the rest of their whole pulls of rounds (rows -3 to
// -1, struck as row 0 is), so the method goes in at a handstroke as a band's does. One blow's
// silence leads in, so the first blow never falls on the sound's very first sample.
//
//   StrikeTiming timing = MakeStrikeTiming(180, 1, 8, 44100); // blows 252.1 ms apart
//   StrikeSample(timing, -3, 0) → 22235  (the lead-in and a gap, then the treble's first blow)
//   StrikeSample(timing, 0, 0)  → 300176 (rounds at backstroke: no gap before it)
//   StrikeSample(timing, 1, 0)  → 411353 (the first change, at handstroke: a gap before it)
//   MakeStrikeTiming(180, 1, 6)                                // blows 329.7 ms apart

#include "common/Strokes.h"

#include <cstdint>

namespace sound {

inline constexpr int kDefaultPealMinutes = 180;           // "Peal Speed" when missing
inline constexpr int kLeastPealMinutes = 10;              // fastest peal speed accepted
inline constexpr int kMostPealMinutes = 1440;             // slowest: a day
inline constexpr double kDefaultGap = 1;                  // "Handstroke Gap" in blows when missing
inline constexpr double kMostGap = 2;                     // widest handstroke gap, blows
inline constexpr int kPealChanges = 5040;                 // the changes of the peal speed's peal
inline constexpr int kPealStage = 8;                      // the stage when none is given
inline constexpr int kSampleRate = 44100;                 // samples a second, played and written
inline constexpr int kLeadInBlows = 1;                    // silence before everything, blows
inline constexpr int kFirstRow = -strokes::kRoundsBefore; // the first row struck: rounds

struct StrikeTiming {
    int sampleRate = kSampleRate; // samples a second
    double blowSamples = 1;       // from one blow to the next, samples
    double gap = kDefaultGap;     // blows of silence before each handstroke row, in tenths
    int stage = kPealStage;       // blows a row, at least 1
};

// The timing for rows of `stage` bells struck (the struck stage, at most 33); values out of
// their ranges are brought into them.
StrikeTiming MakeStrikeTiming(int pealMinutes, double gap, int stage, int sampleRate = kSampleRate);

// A gap in blows brought into 0 … 2 and to the nearest tenth: 0.44 → 0.4, 7 → 2, NaN → 0.
double GapInTenths(double gap);

// Seconds from one blow to the next on `stage` bells struck: (180, 1, 8) → 0.2521,
// (180, 0, 8) → 0.2679, (180, 1, 6) → 0.3297.
double BlowSeconds(int pealMinutes, double gap, int stage = kPealStage);

// The sample at which the blow at `place` (0 first) of row `row` falls: row 0 is the rounds
// before the first change, and rows down to kFirstRow the pulls of rounds before that.
std::int64_t StrikeSample(const StrikeTiming& timing, std::int64_t row, int place);

// Changes of the braid shown once `sample` samples have played: row r has reached the bottom
// when its first blow sounds, and the braid moves evenly between those moments. 0 until row
// 0's first blow (the braid stands in rounds while the pulls of rounds before it ring); `row`
// exactly at row's first blow.
double ChangesAt(const StrikeTiming& timing, double sample);

// The pace in changes a second that the timing gives, handstroke gaps averaged in.
double ChangesPerSecond(const StrikeTiming& timing);

} // namespace sound

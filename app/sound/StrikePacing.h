#pragma once

// The braid's pace while the bells sound: the sound's clock, not the wall's, says how far the
// braid has moved. Each displayed frame asks how many samples have been heard; the rows to
// reveal are those that bring each change to the bottom of the view as its first blow sounds.
// Widget-free: the clock is whatever the caller reads (the sound server, or a fake in tests).
//
//   CStrikePacing pacing;
//   pacing.Restart(MakeStrikeTiming(180, 1, 8), 12);     // zoom 12
//   pacing.Frame(StrikeSample(timing, 3, 0));            // → 36: rows 1 to 3 are shown
//   pacing.ChangesNeeded(heard)                          // rows the mixer must have by now

#include "sound/StrikeTiming.h"

#include <cstdint>

namespace sound {

class CStrikePacing {
public:
    // Lookahead of rows handed to the mixer beyond the one showing, in seconds: enough to
    // cover the sound server's buffer and a late frame.
    static constexpr double kLookaheadSeconds = 1.0;

    // From rounds, nothing revealed, changes `rowsPerChange` pixel rows high.
    void Restart(const StrikeTiming& timing, int rowsPerChange);

    // Pixel rows to reveal in the frame when `heardSamples` samples have sounded since the
    // restart: never negative, so a clock that steps back holds the picture still.
    std::int64_t Frame(std::int64_t heardSamples);

    // Rows (rounds counted) the mixer must hold by `heardSamples`: every row whose first blow
    // falls within the lookahead, and the one after it.
    std::int64_t RowsNeeded(std::int64_t heardSamples) const;

    std::int64_t RevealedRows() const { return m_nRevealed; } // pixel rows since the restart
    const StrikeTiming& Timing() const { return m_timing; }

private:
    StrikeTiming m_timing;        // the schedule the clock counts on
    int m_nRowsPerChange = 1;     // pixel rows of one change
    std::int64_t m_nRevealed = 0; // pixel rows revealed since the restart
};

} // namespace sound

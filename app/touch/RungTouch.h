#pragma once

// A touch rung once and kept: every row, where each call falls, and the proof. The window, the
// exports and the conductor's voice all read this, so a touch is rung and proved only once.

#include "touch/Proof.h"
#include "touch/Touch.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace touch {

// One call as it falls in the touch. Rows are counted from 1 after rounds (row 0); odd rows
// are handstrokes, since the first change is rung at a handstroke.
struct CallMark {
    std::int64_t firstRow = 0; // the first row the call changes
    std::int64_t lastRow = 0;  // the row that ends it (the lead head after a bob of Plain Bob)
    std::int64_t calledAt = 0; // the handstroke a whole pull before firstRow (0: in rounds)
    char symbol = '-';         // '-' a bob, 's' a single
    char position = 0;         // the calling position ('W', 'H', …), or 0 when none was named
    int index = 0;             // the call's number in the touch, from 1

    // As the margin and the counters write it: "–", "s", "– W", "s H" (an en dash for a bob).
    std::string Tag() const;
    // As the conductor says it: "Bob" or "Single".
    std::string Word() const;
};

struct RungTouch {
    int stage = 0;
    std::vector<unsigned char> bells; // row after row, `stage` bells each; row 0 is rounds
    std::vector<CallMark> calls;      // in the order rung
    ProofResult proof;

    std::int64_t Changes() const { return proof.changes; }
    // The bells of row `index` (0 … Changes()), bell 0 the treble.
    Row RowAt(std::int64_t index) const;
    // The call that changes row `index`, or nullptr.
    const CallMark* CallChanging(std::int64_t index) const;
    // The next call whose change is still to come after row `index` has been rung, or nullptr.
    const CallMark* NextCallAfter(std::int64_t index) const;
};

// The handstroke a whole pull before `firstRow`: conductors call at a handstroke, so that a
// whole handstroke and backstroke pass before the call takes effect. Odd rows are handstrokes
// (common/Strokes.h): CalledAt(12) → 9, as rows 9 and 10 pass before the pull of rows 11, 12.
std::int64_t CalledAt(std::int64_t firstRow);

inline constexpr std::int64_t kProgressRows = 65536; // rows rung between reports of progress

// Rings `touch` and proves it, keeping every row. Nothing, with the reason and its place in
// `error`, when it cannot be rung. Off the window's thread: `progress` (when given) is set to
// the rows rung every kProgressRows, and `stop` (when given and set) ends the ringing early,
// with nothing.
std::optional<RungTouch> RingTouch(const Touch& touch, TextError& error,
                                   std::atomic<std::int64_t>* progress = nullptr,
                                   const std::atomic<bool>* stop = nullptr);

} // namespace touch

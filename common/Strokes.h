#pragma once

// Which stroke a row is rung at: the one rule every schedule keeps (the window's bells, a WAV,
// a touch's calls, practice). A band rings rounds in whole pulls, a handstroke and then a
// backstroke, and goes into changes at a handstroke. So, counting the first change as row 1
// and the rounds just before it as row 0, every odd row is a handstroke with the handstroke gap
// before it, every even row a backstroke, and a touch of even length comes round at
// backstroke. The pulls of rounds before the first change are rows 0, -1, -2, … .
//
//   strokes::IsHandstroke(1)   → true   (the first change)
//   strokes::IsHandstroke(0)   → false  (rounds at backstroke, closing a pull)
//   strokes::IsHandstroke(-1)  → true   (rounds at handstroke, opening that pull)

#include <cstdint>

namespace strokes {

// Pulls of rounds rung before the first change: two, as a band usually rings them.
inline constexpr int kRoundsPulls = 2;
// Rows of rounds before row 0 (itself rounds), so that the rounds make whole pulls.
inline constexpr int kRoundsBefore = 2 * kRoundsPulls - 1;

constexpr bool IsHandstroke(std::int64_t row) {
    return row % 2 != 0;
}

// The handstroke that opens the pull `row` is rung in.
constexpr std::int64_t PullStart(std::int64_t row) {
    return IsHandstroke(row) ? row : row - 1;
}

// The first handstroke after `row`.
constexpr std::int64_t NextHandstroke(std::int64_t row) {
    return IsHandstroke(row + 1) ? row + 1 : row + 2;
}

} // namespace strokes

#pragma once

// The walk of one change through a change list, shared by the braid's step and its lead plan:
// the step swaps the bells of its table, the plan records the swaps for later leads.

#include "notation/PlaceNotation.h"

#include <algorithm>
#include <span>
#include <utility>

namespace braid {

// Where a change's walk stopped: the cursor of the value that ended it and that value, which is
// kEndOfList once the cursor is past the list's end.
struct ChangeEnd {
    CPlaceNotation::Cursor cursor;
    int place;
};

// Walks the change whose first value `place` stands at `cursor` for `stage` positions, calling
// swap(i) for each pair (i, i + 1) that changes places, in the order they swap. Places above
// the stage are skipped, negative values end the change, and the list's end ends it as
// kEndOfList would.
template <typename Swap>
ChangeEnd WalkOneChange(std::span<const int> list, CPlaceNotation::Cursor cursor, int place,
                        int stage, Swap swap) {
    const int last = stage - 2; // the lowest position of the highest pair
    const auto swapPairs = [&swap](int i, int upTo) {
        for (; i <= upTo; i += 2)
            swap(i);
    };
    int i = 0; // the lowest position not yet settled
    while (place >= 0) {
        const int current = place;
        place = ++cursor < list.size() ? list[cursor] : CPlaceNotation::kEndOfList;
        // A place above the stage names no position of this row: the change goes on without it.
        if (current > stage)
            continue;
        // An odd number of positions below the place leaves the lowest of them lying still.
        if (current != CPlaceNotation::kCross && (current - i) % 2 == 0)
            ++i;
        swapPairs(i, std::min(current - 2, last));
        i = current;
    }
    // −1, −2 (or any other negative value) ends the change: the rest swap in pairs, and on an
    // odd stage the last position lies still.
    swapPairs(i, last);
    return {cursor, place};
}

// Swaps the bells of `row` (the stage's positions, no more) as the change says.
template <typename Bell>
ChangeEnd WalkOneChange(std::span<const int> list, CPlaceNotation::Cursor cursor, int place,
                        std::span<Bell> row) {
    // The row and the stage are the callee's own: a bell written into the row may be an int,
    // which the compiler would otherwise have to assume changes whatever the caller's members
    // hold between one swap and the next.
    return WalkOneChange(list, cursor, place, static_cast<int>(row.size()),
                         [row](int i) { std::swap(row[i], row[i + 1]); });
}

} // namespace braid

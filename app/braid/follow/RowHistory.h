#pragma once

// Which bell stood at each position of the changes drawn lately, so that a point of the picture
// can be traced to its bell after the bell has moved on. Changes are keyed by the surface's
// scroll count: a change drawn `rows` pixel rows high, after which the surface had scrolled
// `after` rows in all, fills the rows that came in as scrolls after − rows + 1 … after. The
// bottom row of the surface repeats the row above it.
//
//   history.SetDepth(1600);                                      // keep 1600 pixel rows
//   history.NewChange(surface.RowsScrolled(), 12, 12) = bells;   // after each change
//   history.BellAt(surface.RowsScrolled(), 30, x);               // 30 rows above the bottom

#include <cstdint>
#include <deque>
#include <vector>

class CRowHistory {
public:
    static constexpr int kNone = -1; // no bell known there

    // Pixel rows kept, at least; 0 keeps none and records nothing. Shrinking drops nothing yet.
    void SetDepth(int rows) { m_nDepth = rows < 0 ? 0 : rows; }
    int Depth() const { return m_nDepth; }
    bool Recording() const { return m_nDepth > 0; }
    void Clear(); // forgets every change: the surface's rows no longer match their counts

    // A change was drawn `rows` pixel rows high in bands `bandWidth` pixels wide, leaving the
    // surface scrolled `after` rows in all. Returns the change's bells, position by position, to
    // fill (emptied). A count that went back (a new surface) forgets what came before.
    std::vector<int>& NewChange(std::int64_t after, int rows, int bandWidth);

    // The bell whose band covers pixel x of the row `above` rows above the bottom row of a
    // surface now scrolled `scrolled` rows in all (the bottom row counts as the one above it).
    // kNone when that row is not kept or x lies past the bands.
    int BellAt(std::int64_t scrolled, std::int64_t above, int x) const;

    std::size_t Changes() const { return m_changes.size(); } // changes kept

private:
    struct Change {
        std::int64_t after = 0; // the surface's scroll count once the change was drawn
        int rows = 0;           // pixel rows it fills
        int bandWidth = 1;      // pixels per position
        std::vector<int> bells; // bell at each position, from 0
    };

    int m_nDepth = 0;             // pixel rows kept at least
    std::deque<Change> m_changes; // oldest first, `after` rising
    std::vector<int> m_spare;     // storage of the last change dropped, for the next
};

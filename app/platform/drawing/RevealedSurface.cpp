#include "platform/drawing/RevealedSurface.h"

#include <algorithm>

std::int64_t CRevealedSurface::Pending(const CDrawingSurface& drawn) const {
    return drawn.RowsScrolled() - m_nShownUpTo;
}

void CRevealedSurface::Sync(const CDrawingSurface& drawn) {
    m_shown = drawn;
    m_nShownUpTo = drawn.RowsScrolled();
}

std::int64_t CRevealedSurface::Reveal(const CDrawingSurface& drawn, std::int64_t rows) {
    const std::int64_t pending = Pending(drawn);
    const int height = drawn.Height();
    // A new size, a count that went back (a resized surface starts again) or more new rows than
    // the surface holds: the rows in between are gone, so the whole surface is shown.
    if (m_shown.Width() != drawn.Width() || m_shown.Height() != height || pending < 0 ||
        pending >= height) {
        Sync(drawn);
        return std::max<std::int64_t>(pending, 0);
    }
    const std::int64_t count = rows < 0 ? pending : std::min(rows, pending);
    if (count > height / 2 && count == pending) { // cheaper as one copy
        Sync(drawn);
        return count;
    }
    // The drawn surface is the shown picture moved up by `pending` rows. Its bottom row is
    // always a copy of the row above it (the next change is drawn there), and so is the shown
    // picture's: each move brings up the drawn row still `pending - moved` rows above that.
    for (std::int64_t moved = 1; moved <= count; ++moved) {
        m_shown.ScrollDC(0, -1);
        const int source = height - 2 - static_cast<int>(pending - moved);
        m_shown.CopyRow(drawn, source, height - 2);
        m_shown.CopyRow(drawn, source, height - 1);
    }
    m_nShownUpTo += count;
    return count;
}

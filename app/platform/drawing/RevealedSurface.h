#pragma once

#include "platform/drawing/DrawingSurface.h"

#include <cstdint>

// What a window shows of a drawing surface that is drawn ahead of the screen. The braid draws
// a whole change at once, but the rows of a change should reach the screen a few at a time,
// spread over the frames its time spans; so the window paints this copy, and each frame
// reveals the next rows of the drawn surface into it.
//
//   CRevealedSurface shown;
//   braid.Step(drawn);               // zoom 12: 12 new rows at the bottom of `drawn`
//   shown.Reveal(drawn, 4);          // the picture moves up 4 rows; 8 rows still pending
class CRevealedSurface {
public:
    static constexpr std::int64_t kAll = -1; // Reveal everything drawn

    // Moves the shown picture up by `rows` of the rows drawn since it last looked (kAll or
    // more than are pending: all of them). Returns the rows it moved.
    std::int64_t Reveal(const CDrawingSurface& drawn, std::int64_t rows);
    // Rows drawn but not yet shown.
    std::int64_t Pending(const CDrawingSurface& drawn) const;
    // Shows the drawn surface as it is now, nothing pending: after a resize or a fill.
    void Sync(const CDrawingSurface& drawn);

    const CDrawingSurface& Shown() const { return m_shown; } // what the window paints

private:
    CDrawingSurface m_shown;       // the picture on the screen
    std::int64_t m_nShownUpTo = 0; // the drawn surface's RowsScrolled() that it shows
};

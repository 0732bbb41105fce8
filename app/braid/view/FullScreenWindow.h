#pragma once

#include "platform/drawing/DrawingSurface.h"
#include "platform/drawing/RevealedSurface.h"

#include <QWidget>

// The window the braid fills in full screen: frameless, above every other window, covering the
// screen it was made for, and taking no focus, so the keys still reach the main window. The
// animation loop draws into its surface; nothing clears it when it is shown.
class CFullScreenWindow : public QWidget {
    Q_OBJECT

public:
    CFullScreenWindow(int width, int height); // placed at (0, 0), hidden and disabled

    CDrawingSurface& Surface() { return m_surface; } // what the model draws, screen-sized
    // As the braid view's: reveals `rows` more of what was drawn and repaints.
    std::int64_t Present(std::int64_t rows = CRevealedSurface::kAll);
    std::int64_t PendingRows() const { return m_shown.Pending(m_surface); } // drawn, not shown
    void ShowAllDrawn() { m_shown.Sync(m_surface); } // what it held before, with nothing pending

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDrawingSurface m_surface; // what the model draws, fixed at the size it was created with
    CRevealedSurface m_shown;  // what of it the screen shows
};

#pragma once

#include "CFramePacer.h"
#include "DrawingSurface.h"

#include <QWidget>

// The window the braid fills in full screen: frameless, above every other window, covering the
// screen it was made for, and taking no focus, so the keys still reach the main window. The
// animation loop draws into its surface; nothing clears it when it is shown.
class CFullScreenWindow : public QWidget {
    Q_OBJECT

public:
    CFullScreenWindow(int width, int height); // placed at (0, 0), hidden and disabled

    CDrawingSurface& Surface() { return m_surface; } // its pixels, screen-sized
    void Present() { m_pacer.Present(); }            // new rows are drawn: show them within a frame

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDrawingSurface m_surface; // what it shows, fixed at the size it was created with
    CFramePacer m_pacer{*this, [this] { update(); }}; // its repaints
};

#pragma once

class CMainFrame;

// The main window's place on the screen and its panes' and toolbars' places around it.
class CMainLayout {
public:
    explicit CMainLayout(CMainFrame& frame) : m_frame(frame) {}

    // Braid width for a screen of that width: 1200 from 1625 pixels, 600 from 1024, else 300.
    static int BraidWidthForScreen(int screenWidth);

    void LayOut();            // fitted to the screen, the error pane placed and hidden
    void FitToScreen();       // window to the screen's height, panes at its right edge
    void Moved();             // refits once the window manager's frame is known
    void Resized(int width);  // each toolbar docked while it fits, else floating
    void RaiseOwnedWindows(); // visible panes and floating toolbars above the window

private:
    CMainFrame& m_frame;
    int m_nFrameHeight = 0;     // title bar and borders the layout allowed for, pixels
    bool m_bFitPending = false; // the window manager's frame may still change the layout
};

#pragma once

#include "shell/config/Registry.h"

#include <QToolBar>

// One of the main window's three toolbars. Each keeps its own store on the Config key, opened
// by its constructor, and the state the animation loop polls: the Controls bar's zoom and
// speed, the Options bar's two changed flags. The controls themselves are built by the main
// window, which forwards their moves and clicks to the handlers here.
class CMyToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CMyToolBar(QWidget* parent = nullptr); // opens the store, reads its settings

    void OnHScroll(int position);    // the zoom slider moved: keep it and write "Zoom"
    void OnBellsChanged(int value);  // the Bells box changed: keep it, write "Bells", raise a flag
    void OnSpeedMoved(int position); // the speed slider moved: keep its pace and write "Speed"
    void OnShowTreble(bool checked); // Show Treble clicked: write it and raise its flag
    void OnShowTenor(bool checked);  // Show Tenor clicked: the same for the tenor

    CRegistry m_config;            // its own store on the Config key
    int m_nZoom = 0;               // band width in pixels, 1 to 20, or 0 for Fit; only the Controls
                                   // bar's is used, as are its bells
    int m_nBells = 0;              // "Bells": 0 Fit, or 3 to 33
    bool m_bBellsChanged = false;  // the Bells box changed since the loop last looked
    int m_nSpeed = 0;              // changes per second; 0 as fast as drawing allows
    bool m_bTrebleChanged = false; // Show Treble clicked since the loop last looked
    bool m_bTenorChanged = false;  // Show Tenor clicked since the loop last looked
};

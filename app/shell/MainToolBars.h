#pragma once

#include <QString>

class CMethodList;
class CMyToolBar;
class CRegistry;
class CStatusField;
class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QSlider;
class QSpinBox;

// The main window's three toolbars and the controls on them. The bars keep their own state
// (CMyToolBar); this builds them, holds their controls and writes what they show.
class CMainToolBars {
public:
    // The three bars, children of `window`; each opens its store as it is made.
    void MakeBars(QMainWindow& window);
    // The controls, wired to their bars' handlers; the bars docked at the top of `window` in
    // their order and shown as `config` says.
    void Build(QMainWindow& window, CRegistry& config);

    // The Controls bar's captions, labels, lists and Bells box sized from the bar's font.
    void FitControls();

    void WriteStatus(int stage, int lead, long row); // the Info toolbar's three fields
    // The same fields counting within a touch ("Lead: 27/60", " Row: 312/720"), the proof's
    // verdict beside the row ("720 true") and the next call's field ("Next: – W", or empty).
    void WriteTouchStatus(int stage, const QString& lead, const QString& row,
                          const QString& verdict, const QString& next);
    // The zoom label catches up with the bar's zoom; true when the braid must be rebuilt for it,
    // for the Bells box or for a Show box changed since the last poll (whose flags it clears).
    bool PollZoom();
    // The Speed controls: the bar's own pace, or the bells' `pace` while they sound.
    void ShowPace(bool soundOn, double pace);

    // Toolbars and controls; all owned through Qt's parent links.
    CMyToolBar* m_pInfoBar = nullptr;          // "Vantrel - Status"
    CMyToolBar* m_pControlsBar = nullptr;      // "Vantrel - Method and Zoom"
    CMyToolBar* m_pOptionsBar = nullptr;       // "Options"
    CStatusField* m_pStageField = nullptr;     // "Stage: %d"
    CStatusField* m_pLeadField = nullptr;      // "Lead: %d"
    CStatusField* m_pRowField = nullptr;       // " Row: %ld"
    CStatusField* m_pPlaceBellField = nullptr; // "Bell 5: 3rds place bell", or empty
    QLabel* m_pMethodCaption = nullptr;        // "Method:"
    CMethodList* m_pMethodList = nullptr;      // "None", then the catalogue
    QLabel* m_pTouchCaption = nullptr;         // "Touch:"
    CMethodList* m_pTouchList = nullptr;       // "Plain Course", then the method's touches
    CStatusField* m_pVerdictField = nullptr;   // "720 true" beside the row, or empty
    CStatusField* m_pNextField = nullptr;      // "Next: – W", or empty
    QLabel* m_pZoomCaption = nullptr;          // "Zoom:"
    QLabel* m_pZoomLabel = nullptr; // the zoom as "%d"; differs from the bar's zoom until the poll
    QSlider* m_pZoomSlider = nullptr;   // 1 to 20, then Fit
    QLabel* m_pBellsCaption = nullptr;  // "Bells:"
    QSpinBox* m_pBellsBox = nullptr;    // Fit, or 3 to 33
    QLabel* m_pSpeedCaption = nullptr;  // "Speed:"
    QSlider* m_pSpeedSlider = nullptr;  // changes per second; last position unlimited
    QLabel* m_pSpeedLabel = nullptr;    // the pace, "20/s" or "unlimited"
    QCheckBox* m_pShowTreble = nullptr; // "Show Treble"
    QCheckBox* m_pShowTenor = nullptr;  // "Show Tenor"
};

// The main window's layout: its size from the screen, the panes at its right edge, the
// toolbars docked or floating, and the owned windows kept in front of it.
#include "shell/MainLayout.h"

#include "platform/ui/FloatingToolBar.h"
#include "platform/ui/Screen.h"
#include "shell/MainFrame.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"

#include <QPlainTextEdit>

int CMainLayout::BraidWidthForScreen(int screenWidth) {
    if (screenWidth >= 1625)
        return 1200;
    if (screenWidth >= 1024)
        return 600;
    return 300;
}

void CMainLayout::LayOut() {
    m_frame.SourcePane().Edit().setReadOnly(false);
    FitToScreen();
    m_frame.ErrorPane().PlaceFrame(QRect(100, 250, 404, 200));
    m_frame.ErrorPane().hide();
    m_bFitPending = true;
}

// The window spans the screen's height with the braid W pixels wide; the method source and
// place notation panes stand at its right edge, one above the other, their frames (title bars
// included) reaching from the top of the screen to the bottom of the window.
void CMainLayout::FitToScreen() {
    const int width = BraidWidthForScreen(platform::ScreenWidth());
    m_nFrameHeight = m_frame.frameGeometry().height() - m_frame.height(); // title bar, borders
    m_frame.move(0, 0);
    m_frame.resize(width, platform::ScreenHeight() - m_nFrameHeight);

    const QRect frame = m_frame.frameGeometry();
    const int right = frame.x() + frame.width();
    m_frame.SourcePane().PlaceFrame(QRect(right, 0, 404, 200));
    m_frame.SourcePane().show();
    m_frame.NotationPane().PlaceFrame(QRect(right, 200, 404, frame.y() + frame.height() - 200));
    m_frame.NotationPane().show();
}

// A window manager adds its title bar and borders only once the window is shown, and they move
// the window; the first time they differ from those laid out for, the layout is done again.
void CMainLayout::Moved() {
    if (m_bFitPending && m_frame.frameGeometry().height() - m_frame.height() != m_nFrameHeight) {
        m_bFitPending = false;
        FitToScreen();
    }
}

// Each toolbar docks at the top while the window is wide enough for it, and floats at its own
// point otherwise; a minimised window floats nothing.
void CMainLayout::Resized(int width) {
    struct Place {
        CMyToolBar* bar; // the toolbar
        QPoint floatAt;  // where it floats, in screen pixels
    };
    const Place places[] = {{&m_frame.InfoBar(), {100, 150}},
                            {&m_frame.ControlsBar(), {100, 100}},
                            {&m_frame.OptionsBar(), {100, 200}}};
    for (const Place& place : places) {
        if (width >= place.bar->sizeHint().width())
            platform::DockToolBar(m_frame, *place.bar);
        else if (!m_frame.isMinimized())
            platform::FloatToolBar(m_frame, *place.bar, place.floatAt);
    }
}

// The panes and the floating toolbars belong in front of the main window. Window managers keep
// such owned windows above their owner unevenly: some let a click on the owner raise it over
// them. So whenever the window comes to the front they are raised after it.
void CMainLayout::RaiseOwnedWindows() {
    for (CMyDialog* pane : {&m_frame.SourcePane(), &m_frame.NotationPane(), &m_frame.ErrorPane()})
        if (pane->isVisible())
            pane->raise();
    for (CMyToolBar* bar : {&m_frame.InfoBar(), &m_frame.ControlsBar(), &m_frame.OptionsBar()})
        if (QWidget* host = platform::FloatingHost(*bar); host && host->isVisible())
            host->raise();
}

// The animation loop: one turn handles the waiting window events or advances the braid, and
// the keys Esc, Space, F5 to F9 and F12 are acted on before they reach their window.
#include "CMainFrame.h"

#include "CChildView.h"
#include "CMyToolBar.h"
#include "CStatusField.h"
#include "EventPump.h"
#include "Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

using Action = void (CMainFrame::*)();

// What a key does outside and inside full screen; none does nothing.
struct KeyAction {
    int key;           // Qt key code
    Action normal;     // outside full screen
    Action fullScreen; // in full screen
};

// The View toggles check full screen themselves, so each action needs no guard here.
const KeyAction kKeyTable[] = {
    {Qt::Key_Escape, nullptr, &CMainFrame::OnFullScreen},
    {Qt::Key_Space, &CMainFrame::OnPause, &CMainFrame::OnPause},
    {Qt::Key_F5, &CMainFrame::OnViewZelq, nullptr},
    {Qt::Key_F6, &CMainFrame::OnViewNotation, nullptr},
    {Qt::Key_F7, &CMainFrame::OnViewInfo, nullptr},
    {Qt::Key_F8, &CMainFrame::OnViewControls, nullptr},
    {Qt::Key_F9, &CMainFrame::OnViewOptions, nullptr},
    {Qt::Key_F12, &CMainFrame::OnFullScreen, &CMainFrame::OnFullScreen},
};

} // namespace

// Waits for events while paused, or until the next change is due at a set speed; otherwise
// only looks. (A paused loop that kept polling would hold a processor busy while nothing moves.)
// The frame may be closed or deleted while its events are handled, so `alive` is asked before
// anything of it is touched again.
bool CMainFrame::AnimateOnce() {
    QPointer<CMainFrame> alive(this);
    const bool wait = m_bPaused || !StepDue();
    if (wait && !m_bPaused)
        WaitForNextStep();
    const bool handled = platform::PumpEvents(wait);
    if (!alive || m_bClosed)
        return false;
    if (!handled && StepDue())
        IdleStep();
    return true;
}

bool CMainFrame::StepDue() const {
    return m_pControlsBar->m_nSpeed == 0 || m_clock.elapsed() >= m_nNextStepMs;
}

void CMainFrame::WaitForNextStep() {
    m_wakeTimer.start(static_cast<int>(std::max<qint64>(0, m_nNextStepMs - m_clock.elapsed())));
}

void CMainFrame::IdleStep() {
    if (m_bPaused)
        return;
    if (m_pControlsBar->m_nSpeed > 0) // the next change keeps the pace, unless far behind
        m_nNextStepMs =
            std::max(m_nNextStepMs, m_clock.elapsed() - 100) + 1000 / m_pControlsBar->m_nSpeed;
    ++m_nChanges;
    CBraid& braid = m_wndView->m_braid;
    if (m_bFullScreen) {
        CFullScreenWindow& window = m_wndView->FullScreenWindow();
        braid.Step(window.Surface());
        window.Present();
        return;
    }
    braid.Step(m_wndView->Surface());
    m_wndView->Present();
    const CPlaceNotation& notation = braid.m_notation;
    m_pLeadField->Write(QString::asprintf("Lead: %d", notation.m_nLead));
    m_pRowField->Write(QString::asprintf(" Row: %ld", static_cast<long>(notation.m_nRow)));

    // The label shows the zoom the braid was built with until this poll catches up.
    const QString zoom = QString::asprintf("%d", m_pControlsBar->m_nZoom);
    const QString shown = m_pZoomLabel->text();
    m_pZoomLabel->setText(zoom);
    if (zoom != shown || m_pOptionsBar->m_bTrebleChanged || m_pOptionsBar->m_bTenorChanged) {
        braid.Rebuild(braid.m_nWidth, braid.m_nHeight);
        m_pStageField->Write(QString::asprintf("Stage: %d", notation.m_nStage));
        RefreshPanes();
        m_pOptionsBar->m_bTrebleChanged = false;
        m_pOptionsBar->m_bTenorChanged = false;
    }
}

// Every key press reaches exactly one window first, so the keys are taken there: once per
// press, before the focused widget, which still receives them. A modal dialog's own loop keeps
// its keys, as the loop is not running while it is open.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit) {
        m_bClosed = true;
    } else if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
               !QApplication::activeModalWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            OnKeyDown(key->key());
    }
    return false;
}

void CMainFrame::OnKeyDown(int key) {
    for (const KeyAction& entry : kKeyTable) {
        if (entry.key != key)
            continue;
        const Action action = m_bFullScreen ? entry.fullScreen : entry.normal;
        if (action)
            (this->*action)();
        return;
    }
}

void CMainFrame::OnFullScreen() {
    if (m_bFullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CMainFrame::OnPause() {
    m_bPaused = !m_bPaused;
}

void CMainFrame::EnterFullScreen() {
    CBraid& braid = m_wndView->m_braid;
    m_bFullScreen = true;
    m_nSavedWidth = braid.m_nWidth;
    m_nSavedHeight = braid.m_nHeight;
    CFullScreenWindow& window = m_wndView->FullScreenWindow();
    window.setEnabled(true);
    // Full-screen state keeps it above the desktop's panels too; shown without showFullScreen(),
    // which would try to activate a window that takes no focus (and say so on stderr).
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.show();
    window.raise();
    platform::ShowCursor(false);
    braid.Rebuild(platform::ScreenWidth(), platform::ScreenHeight());
}

void CMainFrame::LeaveFullScreen() {
    m_bFullScreen = false;
    CFullScreenWindow& window = m_wndView->FullScreenWindow();
    window.setEnabled(false);
    window.hide();
    m_wndView->FillWhite();
    platform::ShowCursor(true);
    m_wndView->m_braid.Rebuild(m_nSavedWidth, m_nSavedHeight);
}

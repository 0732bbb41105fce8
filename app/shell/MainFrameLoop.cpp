// The animation loop: one turn handles the waiting window events or advances the braid, and
// the keys Esc, Space, F4 to F9 and F12 are acted on before they reach their window.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Screen.h"
#include "shell/MyToolBar.h"
#include "shell/StatusField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>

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
    {Qt::Key_F4, &CMainFrame::OnViewSound, &CMainFrame::OnViewSound},
};

} // namespace

// Waits for the next event (a frame of the screen, at the latest) unless the pace is
// unlimited; then each turn that finds no event draws one more change, and the frames show
// what was drawn. A paused loop only waits. The frame may be closed or deleted while its events
// are handled, so `alive` is asked before anything of it is touched again.
bool CMainFrame::AnimateOnce() {
    QPointer<CMainFrame> alive(this);
    ArmFrameTimer();
    const bool wait = m_bPaused || m_pControlsBar->m_nSpeed != 0;
    const bool waitForBells = m_bSound; // the bells' clock paces the braid
    const bool handled = platform::PumpEvents(wait || waitForBells);
    if (!alive || m_bClosed)
        return false;
    if (!handled && !wait && !waitForBells)
        IdleStep();
    return true;
}

// Frames are due at whole multiples of the screen's frame time, so a timer that counts in
// milliseconds still keeps the screen's rate on average; a frame missed is not made up.
void CMainFrame::ArmFrameTimer() {
    if (m_bPaused || m_frameTimer.isActive())
        return;
    if (QScreen* shown = screen())
        m_pacing.SetRefreshRate(shown->refreshRate());
    const qint64 now = m_clock.nsecsElapsed();
    m_nNextFrameNs = std::max(m_nNextFrameNs + m_pacing.FrameNs(), now);
    constexpr qint64 kNsPerMs = 1000000;
    m_frameTimer.start(static_cast<int>((m_nNextFrameNs - now + kNsPerMs - 1) / kNsPerMs));
}

void CMainFrame::OnFrame() {
    OnFrameAt(m_clock.nsecsElapsed());
}

void CMainFrame::FollowPace(qint64 now) {
    const int speed = m_pControlsBar->m_nSpeed;
    const int zoom = m_wndView->m_braid.Zoom();
    if (speed == m_nPacedSpeed && zoom == m_nPacedZoom)
        return;
    m_nPacedSpeed = speed;
    m_nPacedZoom = zoom;
    m_pacing.SetPace(speed, zoom, now);
}

void CMainFrame::OnFrameAt(qint64 now) {
    NoteSettingsProblem(); // a write that failed since the last frame
    if (m_bPaused)
        return;
    FollowPace(now);
    const qint64 rows = m_bSound ? SoundFrame(now) : m_pacing.Frame(now);
    CFullScreenWindow& fullScreen = m_wndView->FullScreenWindow();
    const auto pending = [&] {
        return m_bFullScreen ? fullScreen.PendingRows() : m_wndView->PendingRows();
    };
    // Enough changes to cover the rows due. A step that draws nothing (no method, a surface too
    // small) ends the frame, so the loop never spins on it.
    for (qint64 before = pending(); rows != CFramePacing::kUnlimited && before < rows;) {
        IdleStep();
        const qint64 after = pending();
        if (after <= before)
            break;
        before = after;
    }
    const qint64 moved = m_bFullScreen ? fullScreen.Present(rows) : m_wndView->Present(rows);
    if (!m_bFullScreen) {
        WriteStatus();
        WriteFollowStatus();
    }
    emit FramePresented(moved);
}

// One change into the surface of the mode shown; the frames reveal it. Outside full screen the
// toolbars are polled after it, so zoom and highlight changes take effect from the next change.
void CMainFrame::IdleStep() {
    if (m_bPaused)
        return;
    ++m_nChanges;
    CBraid& braid = m_wndView->m_braid;
    if (m_bSound)
        RestartSoundIfRebuilt(m_clock.nsecsElapsed());
    if (m_bFullScreen) {
        braid.Step(m_wndView->FullScreenWindow().Surface());
        SoundRowDrawn();
        return;
    }
    braid.Step(m_wndView->Surface());
    SoundRowDrawn();

    // The label shows the zoom the braid was built with until this poll catches up.
    const QString zoom = QString::asprintf("%d", m_pControlsBar->m_nZoom);
    const QString shown = m_pZoomLabel->text();
    m_pZoomLabel->setText(zoom);
    if (zoom != shown || m_pOptionsBar->m_bTrebleChanged || m_pOptionsBar->m_bTenorChanged) {
        braid.Rebuild(braid.Width(), braid.Height());
        WriteStatus();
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
    } else if (event->type() == QEvent::MouseButtonPress &&
               watched == static_cast<QObject*>(windowHandle())) {
        // A click raises the window already active, with no activation to say so; the window
        // manager has raised it by the time the click arrives.
        RaiseOwnedWindows();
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

// Pausing stops the frames at once; going on continues from the row that was showing.
void CMainFrame::OnPause() {
    m_bPaused = !m_bPaused;
    if (m_bPaused) {
        m_pacing.Pause();
        m_frameTimer.stop();
    } else {
        m_pacing.Resume();
    }
    if (m_bSound && m_bPaused)
        m_bells.Pause(m_clock.nsecsElapsed()); // silent at once
    else if (m_bSound)
        m_bells.Resume(m_clock.nsecsElapsed()); // on the beat where it stopped
}

void CMainFrame::EnterFullScreen() {
    CBraid& braid = m_wndView->m_braid;
    m_bFullScreen = true;
    m_nSavedWidth = braid.Width();
    m_nSavedHeight = braid.Height();
    CFullScreenWindow& window = m_wndView->FullScreenWindow();
    window.setEnabled(true);
    // Full-screen state keeps it above the desktop's panels too; shown without showFullScreen(),
    // which would try to activate a window that takes no focus (and say so on stderr).
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.ShowAllDrawn(); // as it was left: nothing of a past run is still to be revealed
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

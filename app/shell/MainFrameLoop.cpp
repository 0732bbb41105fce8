// The animation loop's turn: the waiting window events, or one more change at the unlimited
// pace (the frames are CBraidAnimator's); and the keys Esc, Space, F4 to F9 and F12, acted on
// before they reach their window.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "platform/ui/EventPump.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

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

// The frame may be closed or deleted while its events are handled, so `alive` is asked before
// anything of it is touched again.
bool CMainFrame::AnimateOnce() {
    QPointer<CMainFrame> alive(this);
    const bool wait = m_animator->Waits();
    const bool handled = platform::PumpEvents(wait);
    if (!alive || m_bClosed)
        return false;
    if (!handled && !wait)
        IdleStep();
    return true;
}

void CMainFrame::PollToolBars() {
    if (m_bars.PollZoom()) {
        CBraid& braid = m_wndView->m_braid;
        if (!braid.Rebuild(braid.Width(), braid.Height()))
            ShowLoadError();
        ShowStageRefused();
        CheckTouchFits();
        FillTouchList(); // a new zoom shows more bells or fewer
        WriteStatus();
        RefreshPanes();
    }
}

void CMainFrame::FrameShown() {
    if (!IsFullScreen()) {
        WriteStatus();
        WriteFollowStatus();
    }
    if (IsSoundOn())
        NoteSilence();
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
        m_layout.RaiseOwnedWindows();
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
        const Action action = IsFullScreen() ? entry.fullScreen : entry.normal;
        if (action)
            (this->*action)();
        return;
    }
}

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Shows changes at most once per frame of the screen. The braid draws changes far faster than
// any screen shows them, and each showing copies the whole view; so what changes within one
// frame reaches the screen together, and the last change always does.
class CFramePacer : public QObject {
    Q_OBJECT

public:
    static constexpr int kFrameMs = 8; // shortest time between showings: 125 a second

    // `show` puts the current state on the screen (a repaint request, a label's text).
    CFramePacer(QObject& owner, std::function<void()> show);

    void Present(); // something changed: show it now, or at the end of this frame

private:
    void Show();

    std::function<void()> m_show; // puts the state on the screen
    QElapsedTimer m_sinceShown;   // time since the last showing
    QTimer m_frameEnd;            // pending showing at the end of the current frame
};

/*
 * Merges show requests: Present shows at once when kFrameMs has passed since the last showing,
 * else arms one single-shot timer for the rest.
 */
#include "CFramePacer.h"

CFramePacer::CFramePacer(QObject& owner, std::function<void()> show)
    : QObject(&owner), m_show(std::move(show)) {
    m_frameEnd.setSingleShot(true);
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &CFramePacer::Show);
}

void CFramePacer::Present() {
    if (m_frameEnd.isActive())
        return;
    // Before the first showing the elapsed timer is invalid, so the first request shows at once.
    const qint64 left = m_sinceShown.isValid() ? kFrameMs - m_sinceShown.elapsed() : 0;
    if (left <= 0)
        Show();
    else
        m_frameEnd.start(static_cast<int>(left));
}

void CFramePacer::Show() {
    m_show();
    m_sinceShown.start();
}

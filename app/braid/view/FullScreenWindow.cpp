/*
 * Keeps two pictures for the full-screen window: the surface the model draws into and a revealed
 * copy that each paint shows. Present moves drawn rows into the copy and asks for a repaint only
 * when some moved.
 */
#include "braid/view/FullScreenWindow.h"

#include "braid/view/SurfacePainter.h"

#include <QPainter>

CFullScreenWindow::CFullScreenWindow(int width, int height)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_surface(width, height) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, 0, width, height);
    setEnabled(false);
}

void CFullScreenWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSurface(painter, m_shown.Shown());
}

std::int64_t CFullScreenWindow::Present(std::int64_t rows) {
    const std::int64_t moved = m_shown.Reveal(m_surface, rows);
    if (moved > 0)
        update();
    return moved;
}

/*
 * Sets up the full-screen window as a frameless, topmost, screen-sized widget that takes no focus
 * and paints only by copying its own surface.
 */
#include "CFullScreenWindow.h"

#include "SurfacePainter.h"

#include <QPainter>

CFullScreenWindow::CFullScreenWindow(int width, int height)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_surface(width, height) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, 0, width, height);
    // Disabled, so the window gets no mouse or key input.
    setEnabled(false);
}

void CFullScreenWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSurface(painter, m_surface);
}

#include "CChildView.h"

#include "Screen.h"
#include "SurfacePainter.h"

#include <QPainter>
#include <QResizeEvent>

CChildView::CChildView(QWidget* parent)
    : QWidget(parent), m_wndFullScreen(std::make_unique<CFullScreenWindow>(
                           platform::ScreenWidth(), platform::ScreenHeight())) {
    // Uncovered parts keep what they held until the braid scrolls over them: no erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

// The full-screen window goes first, then the braid model.
CChildView::~CChildView() {
    m_wndFullScreen.reset();
}

void CChildView::FillWhite() {
    m_surface.Fill(0x00FFFFFF);
    m_shown.Sync(m_surface);
    repaint();
}

std::int64_t CChildView::Present(std::int64_t rows) {
    const std::int64_t moved = m_shown.Reveal(m_surface, rows);
    if (moved > 0)
        update();
    return moved;
}

void CChildView::resizeEvent(QResizeEvent* event) {
    const int cx = event->size().width();
    const int cy = event->size().height();
    if (cx == 0 || cy == 0)
        return;
    ResizeKeepingPicture(m_surface, cx, cy);
    m_shown.Sync(m_surface);
    if (cx == m_braid.m_nWidth) {
        // Only the drawing row moves; the method goes on where it was.
        m_braid.m_nHeight = cy;
        m_braid.m_nBottom = cy - 1;
        return;
    }
    const bool loaded = m_braid.Rebuild(cx, cy);
    emit WidthRebuilt(cx, cy, loaded);
}

void CChildView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSurface(painter, m_shown.Shown());
}

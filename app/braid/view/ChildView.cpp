#include "braid/view/ChildView.h"

#include "braid/view/SurfacePainter.h"
#include "platform/ui/Screen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

CChildView::CChildView(QWidget* parent)
    : QWidget(parent), m_wndFullScreen(std::make_unique<CFullScreenWindow>(
                           platform::ScreenWidth(), platform::ScreenHeight())) {
    // Uncovered parts keep what they held until the braid scrolls over them: no erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // A braid narrower than the view stands centred between margins of the window's own colour.
    const QColor window = palette().color(QPalette::Window);
    m_braid.SetMarginColour(std::uint32_t(window.blue()) << 16 |
                            std::uint32_t(window.green()) << 8 | std::uint32_t(window.red()));
}

// The full-screen window goes first, then the braid model.
CChildView::~CChildView() {
    m_wndFullScreen.reset();
}

void CChildView::FillWhite() {
    m_surface.Fill(0x00FFFFFF);
    m_shown.Sync(m_surface);
    m_braid.ClearHistory(); // the rows it named are gone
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
    // The resized surface counts its scrolls afresh. Twice the height covers every row shown
    // while up to a screenful is still to be revealed.
    m_braid.ClearHistory();
    m_braid.SetHistoryDepth(2 * cy);
    if (cx == m_braid.Width()) {
        // Only the drawing row moves; the method goes on where it was.
        m_braid.SetHeight(cy);
        return;
    }
    const bool loaded = m_braid.Rebuild(cx, cy);
    emit WidthRebuilt(cx, cy, loaded);
}

void CChildView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSurface(painter, m_shown.Shown());
}

int CChildView::BellAt(QPoint point) const {
    const int height = m_surface.Height();
    if (height < 2 || point.y() < 0 || point.y() >= height)
        return CRowHistory::kNone;
    // The screen shows the drawn rows moved down by those still pending; its bottom row repeats
    // the one above it.
    const int shownRow = std::min(point.y(), height - 2);
    const std::int64_t drawnRow = shownRow - PendingRows();
    const int x = point.x() - m_braid.Left(); // the bands start after the left margin
    if (x < 0)
        return CRowHistory::kNone;
    return m_braid.History().BellAt(m_surface.RowsScrolled(), height - 1 - drawnRow, x);
}

void CChildView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int bell = BellAt(event->position().toPoint());
    if (bell != CRowHistory::kNone)
        emit BellClicked(bell, event->modifiers().testFlag(Qt::ControlModifier));
}

#pragma once

#include "braid/Braid.h"
#include "braid/view/FullScreenWindow.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/drawing/RevealedSurface.h"

#include <QWidget>

#include <memory>

// The braid view: the main window's client area. It embeds the braid model, owns the
// full-screen window and turns changes of its width into rebuilds of the model. It draws
// nothing of its own: its pixels come from the model's steps (and the white fill on leaving
// full screen), which the animation loop reveals a few rows a frame; a paint only copies the
// revealed picture to the screen.
class CChildView : public QWidget {
    Q_OBJECT

public:
    explicit CChildView(QWidget* parent = nullptr);
    ~CChildView() override;

    CDrawingSurface& Surface() { return m_surface; }                   // what the model draws
    CFullScreenWindow& FullScreenWindow() { return *m_wndFullScreen; } // the full-screen window
    void FillWhite(); // clears the whole view to white, at once
    // Moves the picture up by `rows` of the rows drawn since the last showing (kAll: all of
    // them) and repaints; returns the rows it moved.
    std::int64_t Present(std::int64_t rows = CRevealedSurface::kAll);
    std::int64_t PendingRows() const { return m_shown.Pending(m_surface); } // drawn, not shown
    const CDrawingSurface& Shown() const { return m_shown.Shown(); }        // what the screen shows

    CBraid m_braid; // the braid model; its width and height follow the view's

    // The bell whose band the screen shows at `point` of the view, in the row drawn at that
    // height, which may have moved up since; −1 past the bands or above the rows remembered.
    int BellAt(QPoint point) const;

signals:
    // The width changed to cx and the model was rebuilt at cx × cy; `loaded` is the rebuild's
    // result.
    void WidthRebuilt(int cx, int cy, bool loaded);
    // A click landed on `bell`'s band; `further` when Ctrl was held.
    void BellClicked(int bell, bool further);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override; // a click on a band: BellClicked

private:
    CDrawingSurface m_surface;                          // the model's pixels, the view's size
    CRevealedSurface m_shown;                           // what of them the screen shows
    std::unique_ptr<CFullScreenWindow> m_wndFullScreen; // made with the view, screen-sized
};

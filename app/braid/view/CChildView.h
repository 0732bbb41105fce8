#pragma once

#include "Braid.h"
#include "CFramePacer.h"
#include "CFullScreenWindow.h"
#include "DrawingSurface.h"

#include <QWidget>

#include <memory>

// The braid view: the main window's client area. It embeds the braid model, owns the
// full-screen window and turns changes of its width into rebuilds of the model. It draws
// nothing of its own: its pixels come from the model's steps (and the white fill on leaving
// full screen), and a paint only copies them to the screen.
class CChildView : public QWidget {
    Q_OBJECT

public:
    explicit CChildView(QWidget* parent = nullptr);
    ~CChildView() override;

    CDrawingSurface& Surface() { return m_surface; }                   // what the view shows
    CFullScreenWindow& FullScreenWindow() { return *m_wndFullScreen; } // the full-screen window
    void FillWhite();                     // clears the whole view to white, at once
    void Present() { m_pacer.Present(); } // new rows are drawn: show them within a frame

    CBraid m_braid; // the braid model; its width and height follow the view's

signals:
    // The width changed to cx and the model was rebuilt at cx × cy; `loaded` is the rebuild's
    // result.
    void WidthRebuilt(int cx, int cy, bool loaded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CDrawingSurface m_surface;                          // the view's pixels, its own size
    CFramePacer m_pacer{*this, [this] { update(); }};   // its repaints
    std::unique_ptr<CFullScreenWindow> m_wndFullScreen; // made with the view, screen-sized
};

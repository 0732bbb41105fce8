#include "platform/ui/FloatingToolBar.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMoveEvent>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// The small window around a floating bar. It shows and hides with the bar.
class ToolBarHost : public QWidget {
public:
    ToolBarHost(QMainWindow& owner, QToolBar& bar)
        : QWidget(&owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_bar(bar) {
        setWindowTitle(bar.windowTitle());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(&bar);
        bar.installEventFilter(this);
    }

    ~ToolBarHost() override { m_bar.removeEventFilter(this); }

    // Puts the window's frame at `wanted`, or as near it as keeps the whole frame on the
    // screen: a bar wider than the space right of its point moves left.
    void Place(QPoint wanted) {
        m_wanted = wanted;
        Fit();
    }

protected:
    // The window manager frames the window after it is shown; the first time the frame is
    // known, or changes, the place is worked out again.
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (FrameMargins() != m_fittedMargins)
            Fit();
    }

    // A window manager may give the window a close box whatever it is asked for. Closing it
    // hides the bar, as the View command does, so that the command shows it again.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        m_bar.hide();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShowToParent and HideToParent mark the bar's own show and hide, not its window's.
        if (watched == &m_bar && event->type() == QEvent::ShowToParent)
            show();
        else if (watched == &m_bar && event->type() == QEvent::HideToParent)
            hide();
        return false;
    }

private:
    QMargins FrameMargins() const {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }

    void Fit() {
        m_fittedMargins = FrameMargins();
        const QSize frame = sizeHint().grownBy(m_fittedMargins);
        QScreen* shownOn = screen();
        if (!shownOn) {
            move(m_wanted);
            return;
        }
        const QRect space = shownOn->availableGeometry();
        const int x = std::clamp(m_wanted.x(), space.left(),
                                 std::max(space.left(), space.right() + 1 - frame.width()));
        const int y = std::clamp(m_wanted.y(), space.top(),
                                 std::max(space.top(), space.bottom() + 1 - frame.height()));
        move(x, y); // a window's position is its frame's
    }

    QToolBar& m_bar;          // the bar it holds
    QPoint m_wanted;          // where its frame should stand
    QMargins m_fittedMargins; // the frame margins the last placing allowed for
};

} // namespace

QWidget* FloatingHost(const QToolBar& bar) {
    return dynamic_cast<ToolBarHost*>(bar.parentWidget());
}

void FloatToolBar(QMainWindow& frame, QToolBar& bar, QPoint screenPos) {
    QWidget* host = FloatingHost(bar);
    if (!host) {
        const bool shown = !bar.isHidden();
        frame.removeToolBar(&bar);
        bar.setMovable(false); // a bar outside the docks cannot be dragged into them
        host = new ToolBarHost(frame, bar);
        bar.setVisible(shown);
        host->setVisible(shown);
    }
    static_cast<ToolBarHost*>(host)->Place(screenPos);
}

void DockToolBar(QMainWindow& frame, QToolBar& bar) {
    QWidget* host = FloatingHost(bar);
    if (!host)
        return;
    const bool shown = !bar.isHidden();
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, &bar);
    bar.setMovable(true);
    bar.setVisible(shown);
    delete host;
}

} // namespace platform

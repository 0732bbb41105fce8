#include "platform/ui/FloatingToolBar.h"

#include "platform/ui/FloatingLayout.h"
#include "platform/ui/OwnedWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMoveEvent>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

namespace platform {

namespace {

void StackHosts(QWidget& owner);

// The small window around a floating bar, a utility window of the main window. It shows and
// hides with the bar.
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
    // screen and clear of the other floating bars' frames (see StackFloatingFrames).
    void Place(QPoint wanted) {
        m_wanted = wanted;
        StackHosts(*parentWidget());
    }

    QPoint Wanted() const { return m_wanted; }

    // The frame, title bar and borders included. Until the window manager has framed the
    // window, its owner's frame stands in for its own: both have the same title bar.
    QSize FrameSize() const {
        QMargins margins = FrameMargins();
        if (margins.isNull())
            margins = MarginsOf(*parentWidget());
        return sizeHint().grownBy(margins);
    }

    // Moves the frame's top left to `place`, noting the frame it was worked out for.
    void MoveFrame(QPoint place) {
        m_fittedMargins = FrameMargins();
        move(place); // a window's position is its frame's
    }

    void setVisible(bool visible) override {
        if (!ShowAfterOwner(*this, visible))
            QWidget::setVisible(visible);
    }

protected:
    // The window manager frames the window after it is shown; the first time the frame is
    // known, or changes, the place is worked out again.
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (FrameMargins() != m_fittedMargins)
            StackHosts(*parentWidget());
    }

    // Nor does every window manager move the inside when it adds the frame, so no move may
    // tell of it; by the first exposure the frame is known.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }

    // A window manager may give the window a close box whatever it is asked for. Closing it
    // hides the bar, as the View command does, so that the command shows it again.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        m_bar.hide();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == windowHandle() && event->type() == QEvent::Expose &&
            FrameMargins() != m_fittedMargins)
            StackHosts(*parentWidget());
        // ShowToParent and HideToParent mark the bar's own show and hide, not its window's.
        if (watched == &m_bar && event->type() == QEvent::ShowToParent)
            show();
        else if (watched == &m_bar && event->type() == QEvent::HideToParent)
            hide();
        return false;
    }

private:
    static QMargins MarginsOf(const QWidget& window) {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    QMargins FrameMargins() const { return MarginsOf(*this); }

    QToolBar& m_bar;          // the bar it holds
    QPoint m_wanted;          // where its frame should stand
    QMargins m_fittedMargins; // the frame margins the last placing allowed for
};

// Places every floating bar of `owner` at its point, moved down where it would cover another.
void StackHosts(QWidget& owner) {
    std::vector<ToolBarHost*> hosts;
    for (QObject* child : owner.children())
        if (auto* host = dynamic_cast<ToolBarHost*>(child))
            hosts.push_back(host);
    if (hosts.empty())
        return;
    std::vector<FloatingFrame> frames;
    for (const ToolBarHost* host : hosts)
        frames.push_back({host->Wanted(), host->FrameSize()});
    const QScreen* shownOn = hosts.front()->screen();
    const std::vector<QPoint> places =
        shownOn ? StackFloatingFrames(frames, shownOn->availableGeometry()) : std::vector<QPoint>{};
    for (std::size_t i = 0; i < hosts.size(); ++i)
        hosts[i]->MoveFrame(shownOn ? places[i] : frames[i].fixed);
}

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
    StackHosts(frame); // the others may go back up to their points
}

} // namespace platform

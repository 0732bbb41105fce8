#include "FloatingToolBar.h"

#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShowToParent and HideToParent mark the bar's own show and hide, not its window's.
        if (watched == &m_bar && event->type() == QEvent::ShowToParent)
            show();
        else if (watched == &m_bar && event->type() == QEvent::HideToParent)
            hide();
        return false;
    }

private:
    QToolBar& m_bar; // the bar it holds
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
    host->move(screenPos);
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

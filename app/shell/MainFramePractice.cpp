// A practice from the window: the window's own braid and bells wait while the ringer rings,
// and nothing else of ours stands over the practice.
#include "shell/MainFrame.h"

#include "braid/animation/BraidAnimator.h"
#include "platform/ui/FloatingToolBar.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeReportDlg.h"
#include "shell/practice/PracticeWindow.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <vector>

namespace {

// The floating bars and the panes stand above the main window, where they would cover the
// practice window: the ringer's whole view. While it is open they step aside, whenever they
// would show (the window's layout floats bars and shows panes after a command-line start), and
// they come back when it closes, or when the report of a practice closed mid-ringing does.
class CStepAside : public QObject {
public:
    CStepAside(QWidget& frame, QObject& practice, const std::vector<QWidget*>& watched)
        : QObject(&frame) {
        for (QWidget* widget : watched) {
            widget->installEventFilter(this);
            StepAside(widget);
        }
        connect(&practice, &QObject::destroyed, this, [this, &frame] {
            for (auto* report : frame.findChildren<CPracticeReportDlg*>(Qt::FindDirectChildrenOnly))
                if (report->isVisible()) {
                    connect(report, &QObject::destroyed, this, &QObject::deleteLater);
                    return;
                }
            deleteLater();
        });
    }
    ~CStepAside() override {
        for (const QPointer<QWidget>& widget : m_aside)
            if (widget)
                widget->show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A bar floats by moving into a window of its own; either way it is looked at once the
        // change is done.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            QTimer::singleShot(0, this,
                               [this, widget = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                                   if (widget)
                                       StepAside(widget);
                               });
        return false;
    }

private:
    void StepAside(QWidget* widget) {
        const auto* bar = qobject_cast<QToolBar*>(widget);
        const bool over = widget->isVisible() && (bar == nullptr || platform::FloatingHost(*bar));
        if (!over)
            return;
        widget->hide(); // a bar's own hide hides its window
        if (!m_aside.contains(widget))
            m_aside.append(widget);
    }

    QList<QPointer<QWidget>> m_aside; // hidden here, shown again at the end
};

} // namespace

void CMainFrame::Practise(const PracticeRequest& request) {
    CPracticeWindow* practice = practiceui::StartPractice(this, request);
    if (practice == nullptr)
        return;
    new CStepAside(
        *this, *practice,
        {&InfoBar(), &ControlsBar(), &OptionsBar(), &SourcePane(), &NotationPane(), &ErrorPane()});
    // Two sets of bells at once would drown the ringer's; ours hold until the practice closes,
    // and go on then unless the user held them meanwhile.
    auto pausedHere = std::make_shared<bool>(false);
    const auto hold = [this, pausedHere] {
        if (!IsPaused()) {
            OnPause();
            *pausedHere = true;
        }
    };
    connect(practice, &QObject::destroyed, this, [this, pausedHere] {
        if (*pausedHere && IsPaused())
            OnPause();
    });
    if (ChangesDrawn() > 0) {
        hold();
        return;
    }
    // Started with the window (vantrel --practice): its first frame first, so it is not left
    // blank behind the practice.
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = connect(this, &CMainFrame::FramePresented, this,
                     [hold, first, alive = QPointer<CPracticeWindow>(practice)] {
                         QObject::disconnect(*first);
                         if (alive)
                             hold();
                     });
}

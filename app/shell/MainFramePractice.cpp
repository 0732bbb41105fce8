// A practice from the window: the window's own braid and bells wait while the ringer rings,
// and nothing else of ours stands over the practice.
#include "shell/MainFrame.h"

#include "braid/animation/BraidAnimator.h"
#include "platform/ui/FloatingToolBar.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeWindow.h"

#include <QPointer>

#include <memory>
#include <vector>

void CMainFrame::Practise(const PracticeRequest& request) {
    CPracticeWindow* practice = practiceui::StartPractice(this, request);
    if (practice == nullptr)
        return;
    // The practice window is the ringer's whole view: the floating bars and the panes, kept
    // above the main window, would cover its top rows. They step aside until it closes.
    auto aside = std::make_shared<std::vector<QPointer<QWidget>>>();
    for (CMyToolBar* bar : {&InfoBar(), &ControlsBar(), &OptionsBar()})
        if (QWidget* host = platform::FloatingHost(*bar); host && host->isVisible()) {
            bar->hide(); // the bar's own hide hides its window
            aside->push_back(bar);
        }
    for (CMyDialog* pane : {&SourcePane(), &NotationPane(), &ErrorPane()})
        if (pane->isVisible()) {
            pane->hide();
            aside->push_back(pane);
        }
    connect(practice, &QObject::destroyed, this, [aside] {
        for (const QPointer<QWidget>& widget : *aside)
            if (widget)
                widget->show();
    });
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

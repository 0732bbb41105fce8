// A practice from the window: the window's own braid and bells wait while the ringer rings.
#include "shell/MainFrame.h"

#include "braid/animation/BraidAnimator.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeWindow.h"

#include <QPointer>

#include <memory>

void CMainFrame::Practise(const PracticeRequest& request) {
    CPracticeWindow* practice = practiceui::StartPractice(this, request);
    if (practice == nullptr)
        return;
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

// A practice from the window: the window's own braid and bells wait while the ringer rings.
#include "shell/MainFrame.h"

#include "braid/animation/BraidAnimator.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeWindow.h"

void CMainFrame::Practise(const PracticeRequest& request) {
    CPracticeWindow* practice = practiceui::StartPractice(this, request);
    if (practice == nullptr)
        return;
    // Two sets of bells at once would drown the ringer's; ours hold until the practice closes.
    const bool pausedHere = !IsPaused();
    if (pausedHere)
        OnPause();
    connect(practice, &QObject::destroyed, this, [this, pausedHere] {
        if (pausedHere && IsPaused())
            OnPause();
    });
}

#pragma once

#include <functional>
#include <string>
#include <vector>

class CMainFrame;

// The application: start-up, the whole run in the animation loop, and the hand-over to
// shutdown. A QApplication must exist before InitInstance runs.
class CVantrelApp {
public:
    CVantrelApp() = default;
    ~CVantrelApp();

    // Creates and lays out the main window, loads "None" and runs the animation loop until the
    // window is closed. False when start-up failed.
    bool InitInstance();

    CMainFrame* m_pMainFrame = nullptr;          // the main window while the run lasts; owned
    std::vector<std::string> m_commandLineFiles; // `vantrel FILE…`: full paths, as bytes
    std::function<void(CMainFrame&)> m_onShown;  // once the window shows (`--practice`)
};

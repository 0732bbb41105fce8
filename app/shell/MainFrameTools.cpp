// The two outside tools, started from the Tools menu and ended with the main window, and the
// messages other programs send over the session bus: CToolsAndBus's, wired to the window here.
#include "shell/MainFrame.h"

void CMainFrame::setupMessages() {
    connect(&m_tools, &CToolsAndBus::zelqTestEnded, this, &CMainFrame::OnZelqTestEnded);
    connect(&m_tools, &CToolsAndBus::colourToolEnded, this, &CMainFrame::OnColourToolEnded);
    connect(&m_tools, &CToolsAndBus::rebuildBraid, this, &CMainFrame::OnRebuildBraid);
    m_tools.Listen(
        [this](const std::vector<std::string>& files) { return OpenMethodFiles(files); });
}

void CMainFrame::OnToolsZelqTest() {
    m_tools.StartZelqTest();
}

void CMainFrame::OnToolsColour() {
    m_tools.StartColour();
}

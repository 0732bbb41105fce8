// The two outside tools, started from the Tools menu and ended with the main window.
#include "CMainFrame.h"

void CMainFrame::StartTool(platform::CToolSlot&, const char*, const QString&) {}

void CMainFrame::EndTools() {
    m_zelqTestTool.Terminate();
    m_colourTool.Terminate();
}

void CMainFrame::OnZelqTestEnded() {}

void CMainFrame::OnColourToolEnded() {}

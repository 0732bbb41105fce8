// The two outside tools, started from the Tools menu and ended with the main window, and the
// messages other programs send over the session bus.
#include "shell/CMainFrame.h"

void CMainFrame::setupMessages() {
    // On this platform the parent sees its child end: that is the tool's end message.
    connect(&m_zelqTestTool, &platform::CToolSlot::ended, this, &CMainFrame::OnZelqTestEnded);
    connect(&m_colourTool, &platform::CToolSlot::ended, this, &CMainFrame::OnColourToolEnded);

    connect(&m_messages, &platform::CMessageReceiver::rebuildBraid, this,
            &CMainFrame::OnRebuildBraid);
    connect(&m_messages, &platform::CMessageReceiver::zelqTestEnded, this,
            &CMainFrame::OnZelqTestEnded);
    connect(&m_messages, &platform::CMessageReceiver::colourToolEnded, this,
            &CMainFrame::OnColourToolEnded);
    // Files handed over by zelq-test or by a second `vantrel FILE…`: taken as a drop.
    connect(&m_messages, &platform::CMessageReceiver::openMethods, this, &CMainFrame::OnDropFiles);
    m_messages.Listen(); // without a bus, or beside another running copy, nobody can post
}

void CMainFrame::StartTool(platform::CToolSlot& slot, const char* setting,
                           const QString& defaultName) {
    // The frame's snapshot: a path changed while the program runs counts from the next start.
    slot.Start(platform::ToolProgram(m_config.Entry(setting).Text(), defaultName));
}

void CMainFrame::OnToolsZelqTest() {
    StartTool(m_zelqTestTool, "ZelqTest", QStringLiteral("zelq-test"));
}

void CMainFrame::OnToolsColour() {
    StartTool(m_colourTool, "ColourAdjustment", QStringLiteral("tintrax"));
}

void CMainFrame::EndTools() {
    m_zelqTestTool.Terminate();
    m_colourTool.Terminate();
}

void CMainFrame::OnZelqTestEnded() {
    m_zelqTestTool.OnEnded();
}

void CMainFrame::OnColourToolEnded() {
    m_colourTool.OnEnded();
}

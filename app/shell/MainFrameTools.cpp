// The two outside tools, started from the Tools menu and ended with the main window, and the
// messages other programs send over the session bus.
#include "shell/MainFrame.h"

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
    // Files handed over by zelq-test or by a second `vantrel FILE…`: taken as a drop, and the
    // answer says what became of each.
    m_messages.SetOpenHandler([this](const QByteArrayList& paths) {
        std::vector<std::string> files;
        for (const QByteArray& path : paths)
            files.push_back(path.toStdString());
        const CMethodCatalogue::OpenResult opened = OpenMethodFiles(files);
        platform::OpenMethodsResult result;
        for (const std::string& path : opened.opened)
            result.opened << QByteArray::fromStdString(path);
        for (const CMethodCatalogue::Failure& failure : opened.failed) {
            result.failed << QByteArray::fromStdString(failure.path);
            result.reasons << QString::fromStdString(failure.reason);
        }
        result.leftOut = static_cast<uint>(opened.leftOut);
        return result;
    });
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

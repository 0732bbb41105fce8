// The two outside tools, started from the Tools menu and ended with the main window, and the
// messages other programs send over the session bus: CToolsAndBus's, wired to the window here.
#include "shell/MainFrame.h"

#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeWindow.h"

#include <QStatusBar>

void CMainFrame::setupMessages() {
    connect(&m_tools, &CToolsAndBus::zelqTestEnded, this, &CMainFrame::OnZelqTestEnded);
    connect(&m_tools, &CToolsAndBus::colourToolEnded, this, &CMainFrame::OnColourToolEnded);
    connect(&m_tools, &CToolsAndBus::rebuildBraid, this, &CMainFrame::OnRebuildBraid);
    connect(&m_tools, &CToolsAndBus::practise, this, &CMainFrame::OnPractiseMessage);
    m_tools.Listen(
        [this](const std::vector<std::string>& files) { return OpenMethodFiles(files); });
}

void CMainFrame::OnToolsZelqTest() {
    m_tools.StartZelqTest();
}

void CMainFrame::OnToolsColour() {
    m_tools.StartColour();
}

// A second `vantrel --practice …` handed its practice over: rung here, in this window's practice
// window, rather than in a second set of windows. One practice at a time: one open already comes
// to the front instead.
void CMainFrame::OnPractiseMessage(const QStringList& arguments, const QString& folder) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit().toStdString());
    std::string error;
    const std::optional<PracticeRequest> request =
        practiceui::PracticeFromArguments(words, folder.toStdString(), error);
    if (!request) {
        statusBar()->showMessage(
            QStringLiteral("The practice handed over cannot start: %1")
                .arg(QString::fromStdString(error.empty() ? "it asks for no practice" : error)));
        return;
    }
    for (CPracticeWindow* open : findChildren<CPracticeWindow*>())
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    raise();
    activateWindow();
    Practise(*request);
}

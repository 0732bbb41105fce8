#include "shell/VantrelApp.h"

#include "braid/view/ChildView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TerminationSignals.h"
#include "shell/BenchLog.h"
#include "shell/MainFrame.h"

#include <QCoreApplication>
#include <QPointer>

#include <new>

CVantrelApp::~CVantrelApp() {
    delete m_pMainFrame;
}

bool CVantrelApp::InitInstance() {
    QCoreApplication::setOrganizationName(QStringLiteral("Qerano"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));

    try {
        m_pMainFrame = new CMainFrame;
    } catch (const std::bad_alloc&) {
        m_pMainFrame = nullptr;
    }
    if (!m_pMainFrame) {
        platform::MessageBox(nullptr, QStringLiteral("Failed to create main frame"),
                             QStringLiteral("Vantrel"));
        return false;
    }
    if (!m_pMainFrame->LoadFrame())
        return false;
    // Ended from outside, the run closes its window as a user does, and so ends its tools.
    platform::OnTerminationSignal(*m_pMainFrame, [frame = m_pMainFrame] { frame->close(); });
    m_pMainFrame->LayoutPanes();
    m_pMainFrame->show();
    m_pMainFrame->View().setFocus();
    if (m_pMainFrame->View().m_braid.Notation().Load("None", 0))
        m_pMainFrame->RefreshPanes();
    m_pMainFrame->ShowStartMethod();
    m_pMainFrame->OpenCommandLineFiles(m_commandLineFiles);
    BenchLog::StartIfAsked(*m_pMainFrame);
    if (m_onShown)
        m_onShown(*m_pMainFrame);

    // The frame may be deleted while it handles its events; the guard sees that.
    QPointer<CMainFrame> frame(m_pMainFrame);
    while (frame && frame->AnimateOnce()) {
    }
    if (!frame)
        m_pMainFrame = nullptr;
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    return true;
}

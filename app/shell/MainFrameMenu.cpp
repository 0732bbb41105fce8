// Menu 128's commands: the View toggles, Online Help and the About box; the tables are in
// MainMenu.cpp.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "shell/AboutDlg.h"
#include "shell/AppIcon.h"
#include "shell/CommandIds.h"
#include "shell/HelpPage.h"
#include "shell/MainMenu.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/PrintCommands.h"
#include "shell/practice/PracticeCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>

// Builds the whole menu bar once: the shared tables first, then the library, print and practice
// items, and finally the View checks, follow menu and bus messages that rely on the actions
// already existing.
void CMainFrame::setupMenus() {
    setWindowIcon(AppIcon());
    QMenu* view = mainmenu::AddMenus(*this);
    m_library->SetupMenus([this] { OnFileImportLibrary(); }, [this] { OnMethodFind(); });
    (new CPrintCommands(*this, *m_wndView))->SetupMenus(); // File > Print…, a child of the frame
    practiceui::AddMenuItems(
        *this,
        [this] {
            // Asked each time a practice item needs it, so it gives the method list's current text
            // and stage at that moment rather than at setup.
            return practiceui::WindowMethod{MethodList().currentText().toStdString(),
                                            View().m_braid.Notation().m_nStage};
        },
        [this](const PracticeRequest& request) { Practise(request); });
    // These two panes start shown, so their checks start on.
    CommandAction(ids::ID_VIEW_ZELQ)->setChecked(true); // as the resource has them
    CommandAction(ids::ID_VIEW_NOTATION)->setChecked(true);
    // The View menu's checks are set again just before it opens, so they follow whatever was
    // toggled meanwhile.
    connect(view, &QMenu::aboutToShow, this, [this] { mainmenu::UpdateViewMenu(*this); });
    setupFollowMenu(*view);
    setupMessages();
}

QAction* CMainFrame::CommandAction(int id) const {
    return mainmenu::CommandAction(*menuBar(), id);
}

void CMainFrame::ToggleWindow(QWidget& window) {
    window.setVisible(!window.isVisible());
}

// In full screen the panes and bars stay as they are.
void CMainFrame::ToggleView(QWidget& window) {
    if (!IsFullScreen())
        ToggleWindow(window);
}

void CMainFrame::OnViewZelq() {
    ToggleView(*m_pSourcePane);
}

void CMainFrame::OnViewNotation() {
    ToggleView(*m_pNotationPane);
}

void CMainFrame::OnViewInfo() {
    ToggleView(*m_bars.m_pInfoBar);
}

void CMainFrame::OnViewControls() {
    ToggleView(*m_bars.m_pControlsBar);
}

void CMainFrame::OnViewOptions() {
    ToggleView(*m_bars.m_pOptionsBar);
}

void CMainFrame::OnHelpOnline() {
    QDesktopServices::openUrl(HelpUrl(m_config.Entry("Help Site").Text()));
}

void CMainFrame::OnAppAbout() {
    // Shown modally; it is destroyed when this returns.
    CAboutDlg about(this);
    about.exec();
}

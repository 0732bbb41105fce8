// Menu 128: View, Tools and Help, with the commands' check marks and the About box.
#include "shell/MainFrame.h"

#include "shell/AppIcon.h"
#include "shell/AboutDlg.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"
#include "shell/CommandIds.h"
#include "shell/HelpPage.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>

namespace {

// One menu item. The text after the tab shows in the menu's key column only: the key stays
// unbound, because the animation loop handles it (a bound shortcut would swallow the key).
struct MenuItem {
    int id;                        // command identifier
    const char* text;              // item text with its mnemonic and key name
    void (CMainFrame::*command)(); // the handler
    bool checkable;                // its check mark follows a window or the pause
};

const MenuItem kViewItems[] = {
    {ids::ID_VIEW_ZELQ, "&Zelq\tF5", &CMainFrame::OnViewZelq, true},
    {ids::ID_VIEW_NOTATION, "Place &Notation\tF6", &CMainFrame::OnViewNotation, true},
    {ids::ID_VIEW_INFO, "&Info\tF7", &CMainFrame::OnViewInfo, true},
    {ids::ID_VIEW_CONTROLS, "&Controls\tF8", &CMainFrame::OnViewControls, true},
    {ids::ID_VIEW_OPTIONS, "&Options\tF9", &CMainFrame::OnViewOptions, true},
    {ids::ID_VIEW_FULL_SCREEN, "&Full Screen\tF12", &CMainFrame::OnFullScreen, false},
    {ids::ID_VIEW_PAUSE, "Pau&se\tSpace", &CMainFrame::OnPause, true},
    {ids::ID_VIEW_SOUND, "So&und\tF4", &CMainFrame::OnViewSound, true},
    {ids::ID_VIEW_SOUND_SETTINGS, "Sound Se&ttings...", &CMainFrame::OnViewSoundSettings, false},
};

const MenuItem kToolsItems[] = {
    {ids::ID_TOOLS_ZELQ_TEST, "&Zelq Test", &CMainFrame::OnToolsZelqTest, false},
    {ids::ID_TOOLS_COLOUR, "&Colour Adjustment", &CMainFrame::OnToolsColour, false},
};

const MenuItem kHelpItems[] = {
    {ids::ID_HELP_ONLINE, "Online &Help", &CMainFrame::OnHelpOnline, false},
    {ids::ID_APP_ABOUT, "&About Vantrel...", &CMainFrame::OnAppAbout, false},
};

template <std::size_t N>
QMenu* AddPopup(CMainFrame& frame, const char* title, const MenuItem (&items)[N]) {
    QMenu* menu = frame.menuBar()->addMenu(QString::fromLatin1(title));
    for (const MenuItem& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::number(item.id));
        action->setData(item.id);
        action->setCheckable(item.checkable);
        QObject::connect(action, &QAction::triggered, &frame, item.command);
    }
    return menu;
}

} // namespace

void CMainFrame::setupMenus() {
    setWindowIcon(AppIcon());
    menuBar()->setObjectName(QString::number(ids::IDR_MAINFRAME));
    QMenu* view = AddPopup(*this, "&View", kViewItems);
    AddPopup(*this, "&Tools", kToolsItems);
    AddPopup(*this, "&Help", kHelpItems);
    m_library->SetupMenus([this] { OnFileImportLibrary(); }, [this] { OnMethodFind(); });
    CommandAction(ids::ID_VIEW_ZELQ)->setChecked(true); // as the resource has them
    CommandAction(ids::ID_VIEW_NOTATION)->setChecked(true);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateViewMenu);
    setupFollowMenu(*view);
    setupMessages();
}

QAction* CMainFrame::CommandAction(int id) const {
    const QString name = QString::number(id);
    for (QAction* action : menuBar()->findChildren<QAction*>(name)) {
        if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// The update handlers: a View item is checked while its window shows, Pause while paused.
void CMainFrame::UpdateViewMenu() {
    const struct {
        int id;       // the command
        bool checked; // its state now
    } states[] = {
        {ids::ID_VIEW_ZELQ, m_pSourcePane->isVisible()},
        {ids::ID_VIEW_NOTATION, m_pNotationPane->isVisible()},
        {ids::ID_VIEW_INFO, m_pInfoBar->isVisible()},
        {ids::ID_VIEW_CONTROLS, m_pControlsBar->isVisible()},
        {ids::ID_VIEW_OPTIONS, m_pOptionsBar->isVisible()},
        {ids::ID_VIEW_PAUSE, IsPaused()},
        {ids::ID_VIEW_SOUND, IsSoundOn()},
    };
    for (const auto& state : states) {
        CommandAction(state.id)->setChecked(state.checked);
    }
}

void CMainFrame::ToggleWindow(QWidget& window) {
    window.setVisible(!window.isVisible());
}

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
    ToggleView(*m_pInfoBar);
}

void CMainFrame::OnViewControls() {
    ToggleView(*m_pControlsBar);
}

void CMainFrame::OnViewOptions() {
    ToggleView(*m_pOptionsBar);
}

void CMainFrame::OnHelpOnline() {
    QDesktopServices::openUrl(HelpUrl(m_config.Entry("Help Site").Text()));
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

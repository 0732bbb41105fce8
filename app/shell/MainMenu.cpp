// Menu 128's tables: View, Tools and Help, each item bound to its CMainFrame command.
#include "shell/MainMenu.h"

#include "braid/view/ChildView.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/MyDialog.h"
#include "shell/MyToolBar.h"

#include <QAction>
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

// The order here is the View menu's order. Each id becomes its action's object name and data, so
// CommandAction can find it later, and each checkable item gets its check mark from
// UpdateViewMenu.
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
    {ids::ID_VIEW_SPEAK_CALLS, "Spea&k Calls", &CMainFrame::OnViewSpeakCalls, true},
    {ids::ID_VIEW_BELL_NUMBERS, "&Bell Numbers", &CMainFrame::OnViewBellNumbers, true},
};

const MenuItem kToolsItems[] = {
    {ids::ID_TOOLS_ZELQ_TEST, "&Zelq Test", &CMainFrame::OnToolsZelqTest, false},
    {ids::ID_TOOLS_COLOUR, "&Colour Adjustment", &CMainFrame::OnToolsColour, false},
};

const MenuItem kHelpItems[] = {
    {ids::ID_HELP_ONLINE, "Online &Help", &CMainFrame::OnHelpOnline, false},
    {ids::ID_APP_ABOUT, "&About Vantrel...", &CMainFrame::OnAppAbout, false},
};

// N is deduced from the array's type, so the loop covers every item of a table without a separate
// count.
template <std::size_t N>
QMenu* AddPopup(CMainFrame& frame, const char* title, const MenuItem (&items)[N]) {
    QMenu* menu = frame.menuBar()->addMenu(QString::fromLatin1(title));
    for (const MenuItem& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        // The id is written twice: as a decimal string for findChildren to search by name, and as
        // an int that CommandAction compares exactly.
        action->setObjectName(QString::number(item.id));
        action->setData(item.id);
        action->setCheckable(item.checkable);
        // The triggered signal carries a checked flag; Qt drops it because the handlers take no
        // arguments.
        QObject::connect(action, &QAction::triggered, &frame, item.command);
    }
    return menu;
}

// An item of the Follow submenu, with its command identifier in the places the lookups use.
QAction* AddFollowItem(QMenu& menu, const QString& text, int id, bool checked) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::number(id));
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

namespace mainmenu {

QMenu* AddMenus(CMainFrame& frame) {
    frame.menuBar()->setObjectName(QString::number(ids::IDR_MAINFRAME));
    // View is returned so that the caller can add Follow and Rule Off Leads to it through
    // AddFollowMenu.
    QMenu* view = AddPopup(frame, "&View", kViewItems);
    AddPopup(frame, "&Tools", kToolsItems);
    AddPopup(frame, "&Help", kHelpItems);
    return view;
}

QAction* CommandAction(const QMenuBar& bar, int id) {
    const QString name = QString::number(id);
    // findChildren searches recursively by default, so it reaches actions inside popups and
    // submenus. These are children of their menus, which are children of the bar.
    for (QAction* action : bar.findChildren<QAction*>(name)) {
        // The name only narrows the search; the data must also hold the id. The first action that
        // matches is returned.
        if (action->data().toInt() == id) {
            return action;
        }
    }
    // Follow items exist only once FillFollowMenu has run, so their ids give null before the
    // submenu first opens.
    return nullptr;
}

void UpdateViewMenu(CMainFrame& frame) {
    const struct {
        int id;       // the command
        bool checked; // its state now
    } states[] = {
        {ids::ID_VIEW_ZELQ, frame.SourcePane().isVisible()},
        {ids::ID_VIEW_NOTATION, frame.NotationPane().isVisible()},
        {ids::ID_VIEW_INFO, frame.InfoBar().isVisible()},
        {ids::ID_VIEW_CONTROLS, frame.ControlsBar().isVisible()},
        {ids::ID_VIEW_OPTIONS, frame.OptionsBar().isVisible()},
        {ids::ID_VIEW_PAUSE, frame.IsPaused()},
        {ids::ID_VIEW_SOUND, frame.IsSoundOn()},
        {ids::ID_VIEW_SPEAK_CALLS, frame.IsSpeakingCalls()},
        {ids::ID_VIEW_BELL_NUMBERS, frame.View().m_braid.BellNumbers()},
    };
    // Each id here is a checkable item from kViewItems, and its action is used without a null
    // check, so AddMenus must have run first.
    for (const auto& state : states) {
        frame.CommandAction(state.id)->setChecked(state.checked);
    }
}

QMenu* AddFollowMenu(QMenu& view, CMainFrame& frame) {
    QMenu* follow = view.addMenu(QStringLiteral("F&ollow"));
    // Follow's own menu action carries ID_VIEW_FOLLOW in the same two places, so CommandAction
    // finds the submenu like any item.
    follow->menuAction()->setObjectName(QString::number(ids::ID_VIEW_FOLLOW));
    follow->menuAction()->setData(ids::ID_VIEW_FOLLOW);
    QAction* ruleOff = view.addAction(QStringLiteral("&Rule Off Leads"));
    ruleOff->setObjectName(QString::number(ids::ID_VIEW_RULE_OFF));
    ruleOff->setData(ids::ID_VIEW_RULE_OFF);
    ruleOff->setCheckable(true);
    QObject::connect(ruleOff, &QAction::triggered, &frame, &CMainFrame::OnViewRuleOff);
    // Rule Off Leads holds no state of its own: its check is set from the braid each time View
    // opens. Using &frame as the context ends the connection when the frame is destroyed.
    QObject::connect(&view, &QMenu::aboutToShow, &frame,
                     [&frame, ruleOff] { ruleOff->setChecked(frame.View().m_braid.RuleOff()); });
    // Follow stays empty until it first opens, and it is filled again at every opening.
    QObject::connect(follow, &QMenu::aboutToShow, &frame, &CMainFrame::FillFollowMenu);
    return follow;
}

// The stage changes with every rebuild, so the items are made afresh each time the menu opens.
void FillFollowMenu(QMenu& follow, CMainFrame& frame) {
    // clear deletes the actions the menu owns, and with them their connections, so old Bell items
    // don't pile up.
    follow.clear();
    const CBraid& braid = frame.View().m_braid;
    // Bells are indexed from zero but labelled from one: with 8 bells the items run from "Bell 1"
    // (ID_FOLLOW_BELL_1) to "Bell 8" (ID_FOLLOW_BELL_1 + 7). With no bells, only the separator and
    // None are left.
    for (int bell = 0; bell < braid.Bells(); ++bell) {
        QAction* item = AddFollowItem(follow, QStringLiteral("Bell %1").arg(bell + 1),
                                      ids::ID_FOLLOW_BELL_1 + bell, braid.Followed().Has(bell));
        QObject::connect(item, &QAction::triggered, &frame,
                         [&frame, bell] { frame.FollowBell(bell, true); });
    }
    follow.addSeparator();
    // None is checked exactly when the braid follows no bell.
    QAction* none = AddFollowItem(follow, QStringLiteral("&None"), ids::ID_FOLLOW_NONE,
                                  braid.Followed().Empty());
    QObject::connect(none, &QAction::triggered, &frame, &CMainFrame::OnFollowNone);
}

} // namespace mainmenu

// Following bells from the window: clicks on the braid, View > Follow and Rule Off Leads, the
// place-bell field and the "Follow" and "Rule Off" settings. The following itself is the braid
// model's; this only forwards to it and writes down what it holds.
#include "shell/MainFrame.h"

#include "braid/follow/PlaceBell.h"
#include "braid/view/ChildView.h"
#include "shell/StatusField.h"
#include "shell/CommandIds.h"
#include "shell/config/SettingText.h"

#include <QAction>
#include <QMenu>

namespace {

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

void CMainFrame::setupFollowMenu(QMenu& view) {
    m_pFollowMenu = view.addMenu(QStringLiteral("F&ollow"));
    m_pFollowMenu->menuAction()->setObjectName(QString::number(ids::ID_VIEW_FOLLOW));
    m_pFollowMenu->menuAction()->setData(ids::ID_VIEW_FOLLOW);
    QAction* ruleOff = view.addAction(QStringLiteral("&Rule Off Leads"));
    ruleOff->setObjectName(QString::number(ids::ID_VIEW_RULE_OFF));
    ruleOff->setData(ids::ID_VIEW_RULE_OFF);
    ruleOff->setCheckable(true);
    connect(ruleOff, &QAction::triggered, this, &CMainFrame::OnViewRuleOff);
    connect(&view, &QMenu::aboutToShow, this,
            [this, ruleOff] { ruleOff->setChecked(m_wndView->m_braid.RuleOff()); });
    connect(m_pFollowMenu, &QMenu::aboutToShow, this, &CMainFrame::FillFollowMenu);
    connect(m_wndView, &CChildView::BellClicked, this, &CMainFrame::FollowBell);
    m_strFollowWritten = m_config.Entry("Follow").Text();
    FillFollowMenu();
}

// The stage changes with every rebuild, so the items are made afresh each time the menu opens.
void CMainFrame::FillFollowMenu() {
    m_pFollowMenu->clear();
    const CBraid& braid = m_wndView->m_braid;
    for (int bell = 0; bell < braid.Bells(); ++bell) {
        QAction* item = AddFollowItem(*m_pFollowMenu, QStringLiteral("Bell %1").arg(bell + 1),
                                      ids::ID_FOLLOW_BELL_1 + bell, braid.Followed().Has(bell));
        connect(item, &QAction::triggered, this, [this, bell] { FollowBell(bell, true); });
    }
    m_pFollowMenu->addSeparator();
    QAction* none = AddFollowItem(*m_pFollowMenu, QStringLiteral("&None"), ids::ID_FOLLOW_NONE,
                                  braid.Followed().Empty());
    connect(none, &QAction::triggered, this, &CMainFrame::OnFollowNone);
}

void CMainFrame::FollowBell(int bell, bool further) {
    CFollowSet followed = m_wndView->m_braid.Followed();
    if (followed.Click(bell, further))
        SetFollowed(followed);
}

void CMainFrame::OnFollowNone() {
    SetFollowed(CFollowSet());
}

void CMainFrame::SetFollowed(const CFollowSet& followed) {
    m_wndView->m_braid.SetFollowed(followed);
    WriteFollowStatus();
}

void CMainFrame::OnViewRuleOff() {
    CBraid& braid = m_wndView->m_braid;
    braid.SetRuleOff(!braid.RuleOff());
    m_config.Entry("Rule Off").SetText(IntText(braid.RuleOff() ? 1 : 0));
}

// Once a displayed frame, like the lead and row fields. A rebuild for a smaller stage drops the
// bells it lacks; the setting follows, so the next start does not bring them back.
void CMainFrame::WriteFollowStatus() {
    const CBraid& braid = m_wndView->m_braid;
    const std::string text = braid.Followed().Text();
    if (text != m_strFollowWritten) {
        m_config.Entry("Follow").SetText(text);
        m_strFollowWritten = text;
    }
    m_pPlaceBellField->Write(QString::fromStdString(braid.PlaceBellOf(braid.Followed().First())));
}

const QString& CMainFrame::PlaceBellFieldText() const {
    return m_pPlaceBellField->Text();
}

// Following bells from the window: clicks on the braid, View > Follow and Rule Off Leads, the
// place-bell field and the "Follow" and "Rule Off" settings. The following itself is the braid
// model's; this only forwards to it and writes down what it holds.
#include "shell/MainFrame.h"

#include "braid/follow/PlaceBell.h"
#include "braid/view/ChildView.h"
#include "shell/MainMenu.h"
#include "shell/StatusField.h"
#include "shell/config/SettingText.h"

#include <QMenu>

void CMainFrame::setupFollowMenu(QMenu& view) {
    m_pFollowMenu = mainmenu::AddFollowMenu(view, *this);
    connect(m_wndView, &CChildView::BellClicked, this, &CMainFrame::FollowBell);
    m_strFollowWritten = m_config.Entry("Follow").Text();
    FillFollowMenu();
}

void CMainFrame::FillFollowMenu() {
    mainmenu::FillFollowMenu(*m_pFollowMenu, *this);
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
    m_bars.m_pPlaceBellField->Write(
        QString::fromStdString(braid.PlaceBellOf(braid.Followed().First())));
}

const QString& CMainFrame::PlaceBellFieldText() const {
    return m_bars.m_pPlaceBellField->Text();
}

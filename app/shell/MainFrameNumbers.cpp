// View > Bell Numbers: each bell's symbol in its band, from the next change on.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "shell/config/SettingText.h"
#include "shell/config/Switches.h"

void CMainFrame::OnViewBellNumbers() {
    CBraid& braid = m_wndView->m_braid;
    braid.SetBellNumbers(!braid.BellNumbers());
    m_config.Entry(kBellNumbers.name).SetText(IntText(braid.BellNumbers() ? 1 : 0));
}

// The main window's side of method loading: choosing a method, reporting a failed load and
// showing the method's text and place notation in the panes.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "common/Bells.h"
#include "platform/sound/Beep.h"
#include "res/Messages.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/StatusField.h"
#include "shell/config/Defaults.h"
#include "shell/config/SettingText.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

#include <cstdlib>

namespace {

// Pane text from the program's single-byte text: line breaks of either kind become breaks.
QString PaneText(const std::string& text) {
    QString display = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return display;
}

} // namespace

void CMainFrame::SelectMethod(int index) {
    CBraid& braid = m_wndView->m_braid;
    if (index == braid.MethodIndex())
        return;
    m_pErrorPane->hide();
    ClearStatus(); // what it said was of the method rung until now
    const std::string name =
        index == 0 ? std::string("None") : m_bars.m_pMethodList->itemText(index).toStdString();
    braid.SetMethodIndex(index);
    braid.SetTouch(nullptr); // a new method rings its plain course
    m_strTouchPath.clear();
    m_config.Entry(kLastTouch).SetText("");
    if (braid.SetMethod(name, braid.Width(), braid.Height())) {
        m_config.Entry(kLastMethod).SetText(IntText(index)); // rung again at the next start
        ShowStageRefused();
    } else {
        ShowLoadError();
    }
    FillTouchList();
    WriteStatus();
    RefreshPanes();
}

bool CMainFrame::ShowLoadError() {
    CBraid& braid = m_wndView->m_braid;
    const Zelq& zelq = braid.Notation().m_zelq;
    const std::string source = zelq.m_strSource;
    const std::string message(res::ZelqMessage(zelq.m_nError));
    m_pErrorPane->SetText(PaneText(message + "\r\n\r\n" + source));
    m_pErrorPane->show();
    platform::Beep(440, 1000);
    m_bars.m_pMethodList->setCurrentIndex(0);
    braid.SetMethodIndex(0);
    braid.SetTouch(nullptr);
    m_strTouchPath.clear();
    if (!braid.SetMethod("None", braid.Width(), braid.Height()))
        return false;
    RefreshPanes();
    return true;
}

void CMainFrame::ShowStageRefused() {
    const CBraid& braid = m_wndView->m_braid;
    if (braid.StageRefused() == 0)
        return;
    const QString why = QStringLiteral("%1 is not rung on %2 bells: it rings on %3, the nearest "
                                       "stage it is rung on. Choose %3 bells or more, or Fit.")
                            .arg(QString::fromStdString(braid.MethodName()))
                            .arg(braid.StageRefused())
                            .arg(braid.Bells());
    m_pErrorPane->SetText(why);
    m_pErrorPane->show();
    statusBar()->showMessage(why);
}

void CMainFrame::RefreshPanes() {
    const CBraid& braid = m_wndView->m_braid;
    const Zelq& zelq = braid.Notation().m_zelq;
    m_pSourcePane->SetText(PaneText(zelq.m_strSource));
    m_pNotationPane->SetText(PaneText(FormatForDisplay(zelq.m_strNotation)));
    const QString method = QString::asprintf("%s %d", braid.MethodName().c_str(), braid.Bells());
    m_pNotationPane->SetTitle(QStringLiteral("Vantrel - Place Notation - ") + method,
                              method + QStringLiteral(" - Place Notation"));
}

std::string CMainFrame::FormatForDisplay(std::string text) {
    for (std::size_t brace = text.find('{'); brace != std::string::npos;
         brace = text.find('{', brace + 1))
        // strtol, unlike atoi, stays defined for a number too long for an int.
        if (std::strtol(text.c_str() + brace + 1, nullptr, 10) > bells::kMaxSymbolStage)
            return text;
    std::erase(text, '{');
    std::erase(text, '}');
    return text;
}

void CMainFrame::OnMethodListSelEndOk(int index) {
    SelectMethod(index);
    TakeKeysBack(*m_bars.m_pMethodList);
}

// The list keeps the focus after a choice, and the keys the loop handles still reach it: the
// next Space or F4 would drop the list again. A choice made in the dropped list hands the focus
// back to the braid, and the keys back to the main window when the list floats in a toolbar
// window of its own; stepping through the closed list with the arrow keys keeps it.
void CMainFrame::TakeKeysBack(CMethodList& list) {
    if (list.TakeChosenFromList()) {
        m_wndView->setFocus(Qt::OtherFocusReason);
        activateWindow();
    }
}

void CMainFrame::OnViewWidthRebuilt(int cx, int cy, bool loaded) {
    m_nViewWidth = cx;
    m_nViewHeight = cy;
    m_pView = m_wndView;
    if (!loaded && cx > 0)
        ShowLoadError();
    CheckTouchFits();
    FillTouchList(); // the width shows more bells or fewer
    // Qt may size the view after the frame's own size handler has written the fields and
    // refreshed the panes, so they follow the rebuild here as well.
    WriteStatus();
    RefreshPanes();
}

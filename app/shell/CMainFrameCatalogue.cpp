// The method catalogue: the method list, its cleaning and the files dropped on the window.
#include "CMainFrame.h"

#include <QComboBox>

void CMainFrame::FillMethodList() {
    MethodList().clear();
    MethodList().addItem(QStringLiteral("None"));
    MethodList().setCurrentIndex(0);
}

void CMainFrame::CloseGap(int) {}

bool CMainFrame::GetMethodName(const std::string&, std::string& name) {
    name.clear();
    return false;
}

void CMainFrame::OnDropFiles(const QStringList&) {}

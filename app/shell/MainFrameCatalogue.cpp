// The method catalogue: the method list, its cleaning and the files dropped on the window or
// handed to it.
#include "shell/MainFrame.h"

#include "platform/registry/SettingsRegistry.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/config/Defaults.h"
#include "shell/config/SettingText.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

QString Count(std::size_t count) {
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(count)); // "1,000"
}

} // namespace

void CMainFrame::FillMethodList() {
    m_catalogue.FillMethodList();
    ShowMethodList();
    m_touches.Refresh();
    FillTouchList();
}

// The window comes back with what it last rang: the method kept as "Method" and the touch kept
// as "Touch". A first start rings the library's first method. "None" stays only when the entry
// kept is gone (the list, cleaned as it was filled, no longer reaches it).
void CMainFrame::ShowStartMethod() {
    const int item = m_bBundledAdded ? kFirstStartMethod : m_config.Entry(kLastMethod).AsInt();
    if (item <= 0 || item >= m_bars.m_pMethodList->count())
        return;
    const std::string touch = m_config.Entry(kLastTouch).Text();
    m_bars.m_pMethodList->setCurrentIndex(item);
    SelectMethod(item);
    if (!touch.empty())
        ShowTouchByPath(touch);
}

void CMainFrame::ShowMethodList() {
    const QSignalBlocker quiet(m_bars.m_pMethodList);
    m_bars.m_pMethodList->clear();
    QStringList items;
    for (const std::string& name : m_catalogue.Items()) {
        items << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    m_bars.m_pMethodList->addItems(items);
    m_bars.m_pMethodList->setCurrentIndex(0);
}

void CMainFrame::OnDropFiles(const QStringList& paths) {
    activateWindow();
    std::vector<std::string> files;
    for (const QString& path : paths) {
        files.push_back(QFile::encodeName(path).toStdString());
    }
    OpenMethodFiles(files);
}

CMethodCatalogue::OpenResult CMainFrame::OpenMethodFiles(const std::vector<std::string>& given) {
    // Touch files are catalogued as touches, the rest as methods.
    std::vector<std::string> paths, touches;
    for (const std::string& path : given)
        (touch::IsTouchFile(path) ? touches : paths).push_back(path);
    CMethodCatalogue::OpenResult result = m_catalogue.OpenFiles(paths);
    ShowMethodList();
    for (const std::string& path : touches) {
        if (result.opened.size() + result.failed.size() >= CMethodCatalogue::kMostFilesAtOnce) {
            ++result.leftOut;
            continue;
        }
        std::string why = OpenTouchFile(path, given.size() == 1);
        if (why.empty())
            result.opened.push_back(path);
        else
            result.failed.push_back({path, std::move(why)});
    }
    if (touches.empty())
        FillTouchList();
    if (result.item >= 0) {
        // Shown before it is chosen, so a method that fails leaves "None" shown as it rings.
        m_bars.m_pMethodList->setCurrentIndex(result.item);
        SelectMethod(result.item);
    }
    NoteSettingsProblem();
    if (result.failed.empty() && result.leftOut == 0) {
        return result;
    }
    // Said after the selection, which hides the error pane.
    QString summary =
        QStringLiteral("%1 of %2 %3 opened")
            .arg(Count(result.opened.size()), Count(result.Given()),
                 result.Given() == 1 ? QStringLiteral("file was") : QStringLiteral("files were"));
    if (!result.failed.empty())
        summary += QStringLiteral("; %1 could not be (see the error pane)")
                       .arg(Count(result.failed.size()));
    if (result.leftOut > 0)
        summary += QStringLiteral("; %1 were left out, as at most %2 are opened at a time")
                       .arg(Count(result.leftOut), Count(CMethodCatalogue::kMostFilesAtOnce));
    statusBar()->showMessage(summary + QLatin1Char('.'));
    if (!result.failed.empty()) {
        QString text = QStringLiteral("These files were not opened:\n");
        for (const CMethodCatalogue::Failure& failure : result.failed)
            text += QStringLiteral("\n%1: %2")
                        .arg(QFile::decodeName(failure.path.c_str()),
                             QString::fromStdString(failure.reason));
        m_pErrorPane->SetText(text);
        m_pErrorPane->show();
    }
    return result;
}

void CMainFrame::NoteSettingsProblem() {
    const std::string& problem = platform::SettingsProblem();
    if (m_bSettingsNoted || problem.empty())
        return;
    m_bSettingsNoted = true;
    statusBar()->showMessage(QString::fromStdString(problem));
}

void CMainFrame::OpenCommandLineFiles(const std::vector<std::string>& paths) {
    if (!paths.empty()) {
        activateWindow();
        OpenMethodFiles(paths);
    }
}

// "1 of 2 files were opened; 1 could not be (see the error pane)" speaks of the pane: closed,
// the pane takes it away. Whatever else the status says stays.
void CMainFrame::OnErrorPaneClosed() {
    if (QStatusBar* bar = ShownStatusBar();
        bar && bar->currentMessage().contains(QStringLiteral("the error pane")))
        bar->clearMessage();
}

void CMainFrame::ClearStatus() {
    if (QStatusBar* bar = ShownStatusBar())
        bar->clearMessage();
}

// The window has no status bar until its first message, and asking for one makes it, which
// shortens the braid; clearing a message asks only for a bar already shown.
QStatusBar* CMainFrame::ShownStatusBar() const {
    return findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

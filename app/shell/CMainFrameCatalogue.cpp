// The method catalogue: the method list, its cleaning and the files dropped on the window.
#include "shell/CMainFrame.h"

#include "shell/CMethodList.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

void CMainFrame::FillMethodList() {
    m_catalogue.FillMethodList();
    ShowMethodList();
}

// The "Method" default, 1: the library's first method rings from the first start on.
void CMainFrame::ShowFirstStartMethod() {
    constexpr int kFirstMethod = 1;
    if (!m_bBundledAdded || m_pMethodList->count() <= kFirstMethod) {
        return;
    }
    m_pMethodList->setCurrentIndex(kFirstMethod);
    SelectMethod(kFirstMethod);
}

void CMainFrame::ShowMethodList() {
    const QSignalBlocker quiet(m_pMethodList);
    m_pMethodList->clear();
    for (const std::string& name : m_catalogue.Items()) {
        m_pMethodList->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    m_pMethodList->setCurrentIndex(0);
}

void CMainFrame::OnDropFiles(const QStringList& paths) {
    activateWindow();
    std::vector<std::string> files;
    for (const QString& path : paths) {
        files.push_back(QFile::encodeName(path).toStdString());
    }
    const CMethodCatalogue::DropChoice choice = m_catalogue.OnDropFiles(files);
    ShowMethodList();
    if (choice.item >= 0) {
        // Shown before it is chosen, so a method that fails leaves "None" shown as it rings.
        m_pMethodList->setCurrentIndex(choice.item);
        SelectMethod(choice.item);
    }
}

QStringList CMainFrame::CommandLinePaths(const QStringList& arguments) {
    QStringList paths;
    bool optionsEnd = false;
    for (const QString& argument : arguments) {
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (optionsEnd || !argument.startsWith('-')) {
            paths << QFileInfo(argument).absoluteFilePath(); // the catalogue keeps full paths
        }
    }
    return paths;
}

void CMainFrame::OpenCommandLineFiles(const QStringList& arguments) {
    const QStringList paths = CommandLinePaths(arguments);
    if (!paths.isEmpty()) {
        OnDropFiles(paths);
    }
}

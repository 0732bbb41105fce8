#include "shell/LibraryCommands.h"

#include "braid/view/ChildView.h"
#include "library/LibraryRing.h"
#include "shell/CommandIds.h"
#include "shell/FindMethodDlg.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// A popup of one command, placed before `before` (at the end when it is null).
QAction* AddCommandPopup(QMainWindow& frame, const QString& title, QAction* before, int id,
                         const QString& text, std::function<void()> command) {
    auto* menu = new QMenu(title, frame.menuBar());
    frame.menuBar()->insertMenu(before, menu);
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::number(id));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, &frame, std::move(command));
    return action;
}

// The menu bar's popup titled `title`, or null.
QAction* Popup(const QMenuBar& bar, const QString& title) {
    for (QAction* action : bar.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

CLibraryCommands::CLibraryCommands(QMainWindow& window, CChildView& view, OpenFiles open)
    : QObject(&window), m_window(window), m_view(view), m_open(std::move(open)) {}

void CLibraryCommands::SetupMenus(std::function<void()> importLibrary, std::function<void()> find) {
    QMenuBar& bar = *m_window.menuBar();
    AddCommandPopup(m_window, QStringLiteral("&File"), bar.actions().value(0),
                    ids::ID_FILE_IMPORT_LIBRARY, QStringLiteral("&Import Methods Library..."),
                    std::move(importLibrary));
    // Ctrl+F is no key of the animation loop, so it can be a shortcut of its own.
    QAction* findItem =
        AddCommandPopup(m_window, QStringLiteral("&Method"), Popup(bar, QStringLiteral("&Tools")),
                        ids::ID_METHOD_FIND, QStringLiteral("&Find Method..."), std::move(find));
    findItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

void CLibraryCommands::OnFileImportLibrary() {
    const QString path = QFileDialog::getOpenFileName(
        &m_window, QStringLiteral("Import Methods Library"), QString(),
        QStringLiteral("Methods library (*.xml *.zip);;All files (*)"));
    if (path.isEmpty())
        return;
    const library::ImportResult result = ImportLibraryFile(path);
    if (result.ok)
        QMessageBox::information(&m_window, QStringLiteral("Vantrel"), result.message);
    else
        QMessageBox::warning(&m_window, QStringLiteral("Vantrel"), result.message);
}

// The import runs on a thread of its own, so the window keeps drawing and answering while a
// large or slow file is read; the progress dialog's Cancel stops the read, and the library
// imported before is kept.
library::ImportResult CLibraryCommands::ImportLibraryFile(const QString& path) {
    QProgressDialog progress(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 100, &m_window);
    progress.setWindowTitle(QStringLiteral("Vantrel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    std::atomic_bool cancelled{false};
    connect(&progress, &QProgressDialog::canceled, this, [&cancelled] { cancelled = true; });
    progress.setValue(0);

    const QString index = library::IndexPath(); // read here: it may name the program
    library::ImportResult result;
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        result = library::ImportLibrary(
            path, index,
            [&](int percent) {
                // Shown by the window's thread; a cancelled dialog stays hidden.
                QMetaObject::invokeMethod(
                    &progress,
                    [&progress, &cancelled, percent] {
                        if (!cancelled)
                            progress.setValue(percent);
                    },
                    Qt::QueuedConnection);
            },
            &cancelled);
    }));
    bool finished = false;
    connect(worker.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    worker->start();
    loop.exec();
    // The loop ends early when the program quits: the import must not outlive what it
    // reports to, so it is stopped and waited for.
    if (!finished)
        cancelled = true;
    worker->wait();
    progress.reset();
    if (result.ok) {
        if (auto* dialog = m_window.findChild<CFindMethodDlg*>())
            dialog->LoadLibrary();
    }
    return result;
}

CFindMethodDlg& CLibraryCommands::FindMethodDialog() {
    if (auto* dialog = m_window.findChild<CFindMethodDlg*>())
        return *dialog;
    auto* dialog = new CFindMethodDlg(&m_window);
    // Modal, so the loop's keys (Space above all) stay the field's while it shows.
    dialog->setModal(true);
    connect(dialog, &CFindMethodDlg::RingRequested, this, &CLibraryCommands::RingLibraryMethod);
    return *dialog;
}

void CLibraryCommands::OnMethodFind() {
    CFindMethodDlg& dialog = FindMethodDialog();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.FindField().setFocus();
    dialog.FindField().selectAll();
}

bool CLibraryCommands::RingLibraryMethod(const library::LibraryMethod& method) {
    const CBraid& braid = m_view.m_braid;
    const int fits = braid.BellsOffered(); // as Bells, Zoom and the window's width allow
    if (method.stage > fits) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Vantrel"),
                             QStringLiteral("%1 is rung on %2 bells, and the braid rings at most "
                                            "%3 as Bells and Zoom stand. Choose more bells, make "
                                            "the window wider or the zoom smaller, then ring it "
                                            "again.")
                                 .arg(method.title)
                                 .arg(method.stage)
                                 .arg(fits));
        return false;
    }
    QString error;
    const QString path = library::WriteMethodFile(method, library::MethodsDir(), error);
    if (path.isEmpty()) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Vantrel"), error);
        return false;
    }
    // Rung before, its file is catalogued already and its entry is selected again.
    m_open({QFile::encodeName(path).toStdString()});
    return true;
}

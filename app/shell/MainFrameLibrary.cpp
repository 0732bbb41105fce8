// The methods library in the window: File > Import Methods Library and Method > Find Method,
// whose chosen method is converted, catalogued as a dropped file and selected.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "library/LibraryIndex.h"
#include "library/LibraryRing.h"
#include "shell/FindMethodDlg.h"
#include "shell/MethodList.h"
#include "shell/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// A popup of one command, placed before `before` (at the end when it is null).
QAction* AddCommandPopup(CMainFrame& frame, const QString& title, QAction* before, int id,
                         const QString& text, void (CMainFrame::*command)()) {
    auto* menu = new QMenu(title, frame.menuBar());
    frame.menuBar()->insertMenu(before, menu);
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::number(id));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, &frame, command);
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

void CMainFrame::setupLibraryMenus() {
    QMenuBar& bar = *menuBar();
    AddCommandPopup(*this, QStringLiteral("&File"), bar.actions().value(0),
                    ids::ID_FILE_IMPORT_LIBRARY, QStringLiteral("&Import Methods Library..."),
                    &CMainFrame::OnFileImportLibrary);
    // Ctrl+F is no key of the animation loop, so it can be a shortcut of its own.
    QAction* find = AddCommandPopup(*this, QStringLiteral("&Method"),
                                    Popup(bar, QStringLiteral("&Tools")), ids::ID_METHOD_FIND,
                                    QStringLiteral("&Find Method..."), &CMainFrame::OnMethodFind);
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

void CMainFrame::OnFileImportLibrary() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Import Methods Library"), QString(),
        QStringLiteral("Methods library (*.xml *.zip);;All files (*)"));
    if (path.isEmpty())
        return;
    const library::ImportResult result = ImportLibraryFile(path);
    if (result.ok)
        QMessageBox::information(this, QStringLiteral("Vantrel"), result.message);
    else
        QMessageBox::warning(this, QStringLiteral("Vantrel"), result.message);
}

// The import runs on a thread of its own, so the window keeps drawing and answering while a
// large or slow file is read; the progress dialog's Cancel stops the read, and the library
// imported before is kept.
library::ImportResult CMainFrame::ImportLibraryFile(const QString& path) {
    QProgressDialog progress(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 100, this);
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
        if (auto* dialog = findChild<CFindMethodDlg*>())
            dialog->LoadLibrary();
    }
    return result;
}

CFindMethodDlg& CMainFrame::FindMethodDialog() {
    if (auto* dialog = findChild<CFindMethodDlg*>())
        return *dialog;
    auto* dialog = new CFindMethodDlg(this);
    // Modal, so the loop's keys (Space above all) stay the field's while it shows.
    dialog->setModal(true);
    connect(dialog, &CFindMethodDlg::RingRequested, this, &CMainFrame::RingLibraryMethod);
    return *dialog;
}

void CMainFrame::OnMethodFind() {
    CFindMethodDlg& dialog = FindMethodDialog();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    dialog.FindField().setFocus();
    dialog.FindField().selectAll();
}

bool CMainFrame::RingLibraryMethod(const library::LibraryMethod& method) {
    const CBraid& braid = View().m_braid;
    const int fits = braid.Zoom() > 0 ? braid.Width() / braid.Zoom() : 0;
    if (method.stage > fits) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Vantrel"),
                             QStringLiteral("%1 is rung on %2 bells, and the window shows at most "
                                            "%3 at zoom %4. Make the window wider or the zoom "
                                            "smaller, then ring it again.")
                                 .arg(method.title)
                                 .arg(method.stage)
                                 .arg(fits)
                                 .arg(braid.Zoom()));
        return false;
    }
    QString error;
    const QString path = library::WriteMethodFile(method, library::MethodsDir(), error);
    if (path.isEmpty()) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Vantrel"), error);
        return false;
    }
    // Rung before, its file is catalogued already and its entry is selected again.
    OpenMethodFiles({QFile::encodeName(path).toStdString()});
    return true;
}

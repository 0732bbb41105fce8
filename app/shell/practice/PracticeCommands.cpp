/*
 * Builds practices from a request and wires them into the main window. The command line and the
 * menu both produce a PracticeRequest with bells counted from 0. MakeSetup turns it into a
 * practice::Setup by reading a touch file, importing a method or falling back to rounds; it then
 * checks the stage and bells and adds blow timing from the sound settings. StartPractice opens a
 * window on a new session built from that setup, or shows a warning saying why it cannot.
 */
#include "shell/practice/PracticeCommands.h"

#include "braid/headless/HeadlessOptions.h"
#include "braid/headless/ExportTarget.h"
#include "braid/headless/TouchImport.h"
#include "library/LibraryIndex.h"
#include "library/LibraryMethod.h"
#include "platform/registry/RegistryCalls.h"
#include "practice/Report.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "shell/config/SoundSettings.h"
#include "shell/practice/PracticeDlg.h"
#include "shell/practice/PracticeHistoryDlg.h"
#include "shell/practice/PracticeWindow.h"
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace practiceui {

QString MethodTitle(const std::string& title, int stage) {
    QString named = QString::fromStdString(title);
    const QString stageName = library::StageName(stage);
    // A title already ending with the stage name, in any case, is left as it is; a stage with no
    // name adds nothing.
    if (!stageName.isEmpty() && !named.endsWith(stageName, Qt::CaseInsensitive))
        named += QStringLiteral(" ") + stageName;
    return named;
}

std::optional<practice::Setup> MakeSetup(const PracticeRequest& request, QString& title,
                                         std::string& error) {
    practice::Setup setup;
    setup.bells = request.bells;
    setup.keepGoing = request.keepGoing;
    // A touch file takes priority over a method name, and a method over plain rounds.
    if (!request.touch.empty()) {
        const std::optional<touch::Touch> touch =
            touch::ReadTouchFile(request.touch, headless::MethodImporter(), error);
        if (!touch)
            return std::nullopt;
        touch::TextError ringError;
        // A ringing error carries no file, so touch::Where puts the touch's path into the reason.
        std::optional<touch::RungTouch> rung = touch::RingTouch(*touch, ringError);
        if (!rung) {
            error = touch::Where(request.touch, ringError);
            return std::nullopt;
        }
        setup.stage = touch->stage;
        // As the ringers name a touch: its length and its method, "120 Plain Bob Minor".
        title = QStringLiteral("%1 %2")
                    .arg(rung->Changes())
                    .arg(touch->method ? MethodTitle(touch->method->title, touch->stage)
                                       : QString::fromStdString(request.touch));
        setup.touch = std::move(rung);
    } else if (!request.method.empty()) {
        std::optional<touch::MethodCalls> calls =
            headless::MethodImporter()(request.method, request.stage, error);
        if (!calls)
            return std::nullopt;
        setup.stage = request.stage;
        // One name however it was asked for ("plain-bob", a file): "Plain Bob Minor".
        title = MethodTitle(calls->title.empty() ? request.method : calls->title, request.stage);
        setup.method = std::move(calls);
    } else {
        setup.stage = request.stage;
        title = QStringLiteral("Rounds");
    }
    // This is checked after the source is read, because a touch's stage comes from its file rather
    // than from the request; `title` may already be set when this fails.
    if (setup.stage < touch::kMinStage || setup.stage > sound::kMostStruckBells) {
        error = "practice rings 3 to 33 bells";
        return std::nullopt;
    }
    // Bells are indices from 0: on six bells, index 5 is the sixth bell and index 6 is refused,
    // reported as "bell 7".
    for (const int bell : setup.bells)
        if (bell < 0 || bell >= setup.stage) {
            error = "bell " + std::to_string(bell + 1) + " is not rung on " +
                    std::to_string(setup.stage) + " bells";
            return std::nullopt;
        }
    if (setup.bells.empty()) {
        error = "no bell chosen";
        return std::nullopt;
    }
    CRegistry config;
    // The key is opened with query access only, so the settings are read here and never written.
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
    const SoundSettings settings = ReadSoundSettings(config);
    setup.gapBlows = sound::GapInTenths(settings.handstrokeGap);
    // BlowSeconds gives seconds, and the setup holds milliseconds.
    setup.blowMs =
        1000 * sound::BlowSeconds(settings.pealMinutes, settings.handstrokeGap, setup.stage);
    return setup;
}

std::optional<PracticeRequest> PracticeFromArguments(const std::vector<std::string>& arguments,
                                                     const std::string& folder,
                                                     std::string& error) {
    const std::optional<headless::Options> options = headless::ParseOptions(arguments, error);
    // A command line that parses but asks for no practice gives nothing, with `error` left as the
    // parser left it.
    if (!options || options->mode != headless::Mode::Practice)
        return std::nullopt;
    // A path relative to where the command was given, not to where this program runs.
    const auto from = [&folder](const std::string& path) {
        // An empty folder, an empty path or an absolute path is kept unchanged; otherwise
        // "touch.txt" with folder "runs" becomes "runs/touch.txt".
        if (folder.empty() || path.empty() || QDir::isAbsolutePath(QString::fromStdString(path)))
            return path;
        return QDir(QString::fromStdString(folder))
            .filePath(QString::fromStdString(path))
            .toStdString();
    };
    PracticeRequest request;
    // The options number bells from 1 and the request from 0, so bell 2 becomes 1.
    for (const int bell : options->practice)
        request.bells.push_back(bell - 1);
    request.keepGoing = options->keepGoing;
    request.method = options->method;
    // The method is taken as a path only when the resolved text names an existing file; otherwise
    // it stays a name for the importer.
    if (QFileInfo(QString::fromStdString(from(options->method))).isFile())
        request.method = from(options->method); // a method file, not a name
    request.stage = options->stage;
    // An empty touch or report stays empty, so MakeSetup and StartPractice still treat it as
    // absent.
    request.touch = from(options->touch);
    request.report = from(options->report);
    return request;
}

std::string HistoryPath() {
    return (library::DataDir() + QStringLiteral("/") + QString::fromLatin1(practice::kHistoryFile))
        .toStdString();
}

CPracticeWindow* StartPractice(QWidget* parent, const PracticeRequest& request, bool sound,
                               bool showReport) {
    QString title;
    std::string error;
    std::optional<practice::Setup> setup = MakeSetup(request, title, error);
    // Resetting the setup sends this failure down the same warning path as a failure in MakeSetup.
    if (setup && !request.report.empty()) // refused now, not after the ringer's blows
        if (const std::string why = headless::WhyNotReportTo(request.report); !why.empty()) {
            error = "the report cannot be written to " + request.report + ": " + why;
            setup.reset();
        }
    if (!setup) {
        QMessageBox::warning(
            parent, QStringLiteral("Vantrel"),
            QStringLiteral("The practice cannot start: %1").arg(QString::fromStdString(error)));
        return nullptr;
    }
    // The session is created here and handed to the window, which is given `parent`.
    auto* session =
        new CPracticeSession(std::move(*setup), title, request.report, HistoryPath(), sound);
    auto* window = new CPracticeWindow(session, parent, showReport);
    // The window is shown, raised and activated so that it comes to the front over the main
    // window.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void AddMenuItems(QMainWindow& window, std::function<WindowMethod()> shown,
                  std::function<void(const PracticeRequest&)> start) {
    QMenu* method = nullptr;
    // The menu is matched by its exact text, ampersand included; if several match, the last one
    // wins, and if none does, a new Method menu is added at the end of the bar.
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("&Method"))
            method = action->menu();
    if (method == nullptr)
        method = window.menuBar()->addMenu(QStringLiteral("&Method"));
    QAction* practise = method->addAction(QStringLiteral("&Practice..."));
    practise->setObjectName(QStringLiteral("practice"));
    practise->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed and the captured reference is not used after that.
    QObject::connect(practise, &QAction::triggered, &window, [&window, shown, start] {
        const WindowMethod current = shown();
        CPracticeDlg dialog(current.stage, &window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        PracticeRequest request = dialog.Request();
        // The dialog supplies only the bells and keepGoing, while the method and stage come from
        // the window; a name of "None" becomes an empty method, which MakeSetup rings as rounds.
        request.method = current.name == "None" ? std::string() : current.name;
        request.stage = current.stage;
        start(request);
    });
    QAction* history = method->addAction(QStringLiteral("Practice &History..."));
    history->setObjectName(QStringLiteral("practiceHistory"));
    QObject::connect(history, &QAction::triggered, &window, [&window] {
        // The history dialog is non-modal, is deleted when closed, and reads the history file
        // again each time it is opened.
        auto* dialog = new CPracticeHistoryDlg(HistoryPath(), &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

} // namespace practiceui

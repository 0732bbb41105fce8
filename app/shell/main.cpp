// vantrel: a message to the running program, or a headless mode, when the command line asks
// for one; otherwise the program.
#include "braid/headless/HeadlessOptions.h"
#include "braid/headless/RunHeadless.h"
#include "common/SafeFiles.h"
#include "library/LibraryCommand.h"
#include "library/LibraryIndex.h"
#include "platform/bus/MessageBus.h"
#include "platform/bus/PostCommand.h"
#include "shell/MainFrame.h"
#include "shell/VantrelApp.h"
#include "shell/practice/PracticeCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

// `vantrel --practice BELL[,BELL] …`, checked already by RunHeadless; nothing otherwise.
std::optional<PracticeRequest> PracticeFromCommandLine(int argc, char** argv) {
    std::string error;
    return practiceui::PracticeFromArguments(Arguments(argc, argv), std::string(), error);
}

// A running Vantrel that took no hand-over in time: this process opens a window of its own.
void SayNoAnswer() {
    std::fprintf(stderr,
                 "vantrel: The running Vantrel did not answer within %d s; opening a new "
                 "window.\n",
                 platform::kAnswerWaitMs / 1000);
}

// `vantrel --practice …` beside a running Vantrel: that window rings the practice, and this
// process ends. Nothing when this process is to open the window itself.
std::optional<int> HandOverPractice(int argc, char** argv) {
    QStringList arguments;
    for (const std::string& argument : Arguments(argc, argv))
        arguments << QString::fromLocal8Bit(argument.c_str());
    const platform::HandOverResult handed =
        platform::HandOverPractice(arguments, QDir::currentPath());
    using State = platform::HandOverResult::State;
    switch (handed.state) {
    case State::NoProgram:
        return std::nullopt;
    case State::NoAnswer:
        SayNoAnswer();
        return std::nullopt;
    case State::Unfinished:
        std::fprintf(stderr, "vantrel: the running Vantrel did not take the practice (%s)\n",
                     qPrintable(handed.error));
        return 1;
    case State::Taken:
        break;
    }
    return 0;
}

// The temporary files of a writer killed part way in the folders of the program's own files
// (the library's index, its method files, the practice history), left by a system with no
// unnamed files or by an older Vantrel.
void RemoveStaleParts() {
    const std::string data = QFile::encodeName(library::DataDir()).toStdString();
    files::RemoveStaleParts(data);
    files::RemoveStaleParts(data + "/methods");
}

constexpr int kNotAllOpened = 1; // `vantrel FILE…`: some file was not opened

// `vantrel FILE…` beside a running Vantrel: that window takes the files, as a drop, and this
// process ends with its word on each file it did not open. Nothing when this process is to
// open the window itself.
std::optional<int> HandOver(const std::vector<std::string>& files) {
    QByteArrayList paths;
    for (const std::string& file : files)
        paths << QByteArray::fromStdString(file);
    const platform::HandOverResult handed = platform::HandOverMethods(paths);
    using State = platform::HandOverResult::State;
    switch (handed.state) {
    case State::NoProgram:
        return std::nullopt;
    case State::NoAnswer:
        SayNoAnswer();
        return std::nullopt;
    case State::Unfinished:
        std::fprintf(stderr,
                     "vantrel: the running Vantrel did not say within %d s which files it "
                     "opened (%s)\n",
                     platform::kOpenWaitMs / 1000, qPrintable(handed.error));
        return kNotAllOpened;
    case State::Taken:
        break;
    }
    const platform::OpenMethodsResult& result = handed.result;
    for (qsizetype i = 0; i < result.failed.size(); ++i)
        std::fprintf(stderr, "vantrel: %s: %s\n", result.failed[i].constData(),
                     i < result.reasons.size() ? qPrintable(result.reasons[i]) : "not opened");
    if (result.leftOut > 0) {
        const QLocale english(QLocale::English); // "1,000"
        std::fprintf(stderr,
                     "vantrel: %s of %s files opened; %s were left out, as at most %s are opened "
                     "at a time\n",
                     qPrintable(english.toString(result.opened.size())),
                     qPrintable(english.toString(static_cast<qulonglong>(files.size()))),
                     qPrintable(english.toString(result.leftOut)),
                     qPrintable(english.toString(
                         static_cast<qulonglong>(CMethodCatalogue::kMostFilesAtOnce))));
    }
    return result.failed.isEmpty() && result.leftOut == 0 ? 0 : kNotAllOpened;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> code = platform::PostFromCommandLine(argc, argv))
        return *code; // `vantrel --post 0x8001`: one message to the running program
    RemoveStaleParts();
    if (const std::optional<int> code = library::RunLibraryCommand(argc, argv))
        return *code; // `vantrel --import-library FILE`, `vantrel --find TEXT`
    if (const std::optional<int> code = RunHeadless(argc, argv))
        return *code;
    QApplication application(argc, argv); // takes Qt's own options out of argv
    // `--practice`: the window opens ringing; its options are no method files.
    const std::optional<PracticeRequest> practice = PracticeFromCommandLine(argc, argv);
    if (practice)
        if (const std::optional<int> code = HandOverPractice(argc, argv))
            return *code;
    // The files as bytes: a name that is not UTF-8 would not survive text.
    const std::vector<std::string> files =
        practice ? std::vector<std::string>() : CMainFrame::CommandLineFiles(argc, argv);
    if (!files.empty())
        if (const std::optional<int> code = HandOver(files))
            return *code;
    CVantrelApp app;
    app.m_commandLineFiles = files;
    if (practice)
        app.m_onShown = [request = *practice](CMainFrame& frame) { frame.Practise(request); };
    return app.InitInstance() ? 0 : 1;
}

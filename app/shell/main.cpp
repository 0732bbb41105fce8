// vantrel: a message to the running program, or a headless mode, when the command line asks
// for one; otherwise the program.
#include "braid/headless/RunHeadless.h"
#include "library/LibraryCommand.h"
#include "platform/bus/MessageBus.h"
#include "platform/bus/PostCommand.h"
#include "shell/CMainFrame.h"
#include "shell/CVantrel2App.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> code = platform::PostFromCommandLine(argc, argv))
        return *code; // `vantrel --post 0x8001`: one message to the running program
    if (const std::optional<int> code = library::RunLibraryCommand(argc, argv))
        return *code; // `vantrel --import-library FILE`, `vantrel --find TEXT`
    if (const std::optional<int> code = RunHeadless(argc, argv))
        return *code;
    QApplication application(argc, argv);
    // `vantrel FILE…` beside a running Vantrel: that window takes the files, as a drop, and
    // this process ends; a second window could not take the bus name.
    const QStringList files = CMainFrame::CommandLinePaths(QCoreApplication::arguments().mid(1));
    if (!files.isEmpty() && platform::HandOverMethods(files))
        return 0;
    CVantrel2App app;
    return app.InitInstance() ? 0 : 1;
}

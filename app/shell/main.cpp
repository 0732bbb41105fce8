// vantrel: a message to the running program, or a headless mode, when the command line asks
// for one; otherwise the program.
#include "CVantrel2App.h"
#include "PostCommand.h"
#include "RunHeadless.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> code = platform::PostFromCommandLine(argc, argv))
        return *code; // `vantrel --post 0x8001`: one message to the running program
    if (const std::optional<int> code = RunHeadless(argc, argv))
        return *code;
    QApplication application(argc, argv);
    CVantrel2App app;
    return app.InitInstance() ? 0 : 1;
}

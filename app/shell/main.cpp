// vantrel: the headless modes when asked for on the command line, otherwise the program.
#include "CVantrel2App.h"
#include "PostCommand.h"

#include <QApplication>

#ifdef VANTREL_HAVE_HEADLESS
#include "RunHeadless.h"
#endif

int main(int argc, char** argv) {
    if (const std::optional<int> code = platform::PostFromCommandLine(argc, argv))
        return *code; // `vantrel --post 0x8001`: one message to the running program
#ifdef VANTREL_HAVE_HEADLESS
    if (const std::optional<int> code = RunHeadless(argc, argv))
        return *code;
#else
    // TODO: call RunHeadless(argc, argv) first once the braid's headless modes exist.
#endif
    QApplication application(argc, argv);
    CVantrel2App app;
    return app.InitInstance() ? 0 : 1;
}

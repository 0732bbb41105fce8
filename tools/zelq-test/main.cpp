// zelq-test: the workbench for writing and checking Zelq methods. `zelq-test FILE` opens FILE;
// the argument "tp", which Vantrel's Tools menu passes, is accepted and ignored.
#include "VantrelVersion.h"
#include "notation/catalogue/BundledMethods.h"
#include "tools/zelq-test/ZelqTestWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: zelq-test [FILE] [tp]\n"
    "The workbench for writing Zelq methods: shows, as you type, the method's place notation\n"
    "or the error and where it stopped, the rows of its first lead, its plain course in\n"
    "Vantrel's colours and a table of every stage. FILE is opened at the start.\n"
    "The argument tp, which Vantrel passes, changes nothing.\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

} // namespace

int main(int argc, char** argv) {
    // Before any window: the install check asks without a display.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("zelq-test %s\n", VANTREL_VERSION_FULL);
            return 0;
        }
        if (std::strcmp(argv[k], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelq Test"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION_FULL));
    const QStringList arguments = QApplication::arguments().mid(1);
    // The colours come from Vantrel's settings; started before Vantrel ever was, the workbench
    // makes the same first start, so Vantrel, started later, still finds its library.
    RunFirstStart();
    CZelqTestWindow window;
    for (const QString& argument : arguments) {
        if (argument != QLatin1String("tp") && !argument.startsWith(QLatin1Char('-'))) {
            window.OpenFile(argument);
            break;
        }
    }
    window.show();
    return QApplication::exec();
}

// zelq-test: the workbench for writing and checking Zelq methods. `zelq-test FILE` opens FILE;
// the argument "tp", which Vantrel's Tools menu passes, is accepted and ignored.
#include "CZelqTestWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Before any window: the install check asks without a display.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("zelq-test %s\n", ZELQ_TEST_VERSION);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelq Test"));
    QApplication::setApplicationVersion(QStringLiteral(ZELQ_TEST_VERSION));
    const QStringList arguments = QApplication::arguments().mid(1);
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

// zelq-test: the workbench for writing and checking Zelq methods. `zelq-test FILE` opens FILE;
// the argument "tp", which Vantrel's Tools menu passes, is accepted and ignored.
#include "CZelqTestWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelq Test"));
    QApplication::setApplicationVersion(QStringLiteral(ZELQ_TEST_VERSION));
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.contains(QLatin1String("--version"))) {
        std::printf("zelq-test %s\n", ZELQ_TEST_VERSION);
        return 0;
    }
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

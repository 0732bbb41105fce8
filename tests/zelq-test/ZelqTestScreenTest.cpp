// The Zelq Test window on small screens: it opens within the screen's available area, frame
// and all, its panes can shrink to let it, and the plain course, the result and the stages table
// are in sight. Run once for each screen given as `--screen WIDTHxHEIGHT`, on an offscreen
// screen of that size.

#include "tests/support/TempConfig.h"
#include "tools/zelq-test/ZelqTestWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <memory>

class ZelqTestScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempConfigDir> m_config;

    // Whether `widget` is shown whole inside the window and the window inside the screen.
    static bool InSight(const QWidget& window, const QWidget& widget) {
        const QRect inWindow(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        return widget.isVisible() && window.rect().contains(inWindow);
    }

private slots:
    void init() {
        m_config = std::make_unique<TempConfigDir>();
        m_config->WriteFile("[Config]\nDefaults=1\nBeep=0\n");
    }

    void cleanup() { m_config.reset(); }

    void opensWithinTheScreen() {
        CZelqTestWindow window;
        QVERIFY(window.OpenFile(QStringLiteral(VANTREL_METHODS "/cambridge-surprise.zelq")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.PictureDone());
        const QRect available = window.screen()->availableGeometry();
        QVERIFY2(window.width() + CZelqTestWindow::kFrameAllowanceWidth <= available.width() &&
                     window.height() + CZelqTestWindow::kFrameAllowanceHeight <= available.height(),
                 qPrintable(QStringLiteral("%1 × %2 on %3 × %4")
                                .arg(window.width())
                                .arg(window.height())
                                .arg(available.width())
                                .arg(available.height())));
        QVERIFY(available.contains(window.frameGeometry()));
        // What a learner looks at is in the window, not cut off at its edge.
        QVERIFY(InSight(window, window.StageBox()));
        QVERIFY(InSight(window, window.Status()));
        QVERIFY(InSight(window, window.Notation()));
        QVERIFY(!window.Picture().pixmap().isNull());
        auto* course = qobject_cast<QScrollArea*>(
            window.Picture().parentWidget()->parentWidget()); // viewport, then its area
        QVERIFY(course);
        QVERIFY(InSight(window, *course));
        QVERIFY(course->viewport()->width() >= window.Picture().pixmap().width());
    }

    // Every pane can give way: the window could be made smaller still.
    void panesCanShrink() {
        CZelqTestWindow window;
        const QSize least = window.minimumSizeHint();
        QVERIFY2(least.width() <= 800 && least.height() <= 560,
                 qPrintable(QStringLiteral("%1 × %2").arg(least.width()).arg(least.height())));
    }
};

// The offscreen platform takes its screen from a configuration file; the size comes from
// `--screen WIDTHxHEIGHT`, which the test runner does not see.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    std::vector<char*> arguments;
    QByteArray screen = "1023x768";
    for (int k = 0; k < argc; ++k) {
        if (std::strcmp(argv[k], "--screen") == 0 && k + 1 < argc)
            screen = argv[++k];
        else
            arguments.push_back(argv[k]);
    }
    const QList<QByteArray> size = screen.split('x');
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (size.size() != 2 || !file.open(QIODevice::WriteOnly) ||
        file.write(
            "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " + size[0] +
            ", \"height\": " + size[1] + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}") < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    ZelqTestScreenTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "ZelqTestScreenTest.moc"

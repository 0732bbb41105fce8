// OpenMethods on the session bus: a running main window takes the files as a drop, so one new
// method is catalogued and selected; a second `vantrel FILE` hands its file over and exits 0.

#include "platform/bus/MessageBus.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/MyDialog.h"
#include "shell/practice/PracticeCommands.h"
#include "shell/practice/PracticeWindow.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/RunWhileServing.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include <fstream>
#include <unistd.h>

class OpenMethodsTest : public QObject, private MainFrameFixture {
    Q_OBJECT

    QTemporaryDir m_files;

    QString WriteMethod(const QString& file, const QString& name) {
        const QString path = m_files.filePath(file);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(QStringLiteral("@(\"%1\", 4, ~, 2) 'x1[n]x12' .\n").arg(name).toUtf8());
        return path;
    }

    // `vantrel ARGS…` in the files' folder, while this process answers the bus.
    testprogram::ServedRun RunSecond(const QStringList& arguments) {
        return testprogram::RunWhileServing(QStringLiteral(VANTREL_PROGRAM), arguments,
                                            m_files.path());
    }

    bool HoldsBusName() const {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.interface()->serviceOwner(QString::fromLatin1(platform::kBusService)).value() ==
               bus.baseService();
    }

private slots:
    void initTestCase() { IgnorePlatformNotes(); }

    void init() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        QVERIFY(StartFrame(kSecondStartSettings));
        QVERIFY(HoldsBusName());
    }

    void cleanup() { StopFrame(); }

    void openMethods_addsAndSelectsTheFile() {
        const QString path = WriteMethod(QStringLiteral("bus.zelq"), QStringLiteral("Bus Bob"));
        const int before = m_frame->MethodList().count();
        QDBusPendingCall call =
            QDBusConnection::sessionBus().asyncCall(platform::OpenMethodsCall({path}));
        QTRY_VERIFY(call.isFinished());
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        QTRY_COMPARE(m_frame->MethodList().count(), before + 1);
        QCOMPARE(m_frame->MethodList().currentText(), QStringLiteral("Bus Bob"));
        QCOMPARE(Braid().MethodName(), std::string("Bus Bob"));
        QVERIFY(Braid().Notation().m_nEntries > 1); // it rings, not "None"
    }

    void secondVantrel_handsItsFileOverAndExits() {
        const QString path = WriteMethod(QStringLiteral("second.zelq"), QStringLiteral("Second"));
        QProcess second;
        second.setWorkingDirectory(m_files.path());
        second.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("second.zelq")});
        QVERIFY(second.waitForStarted());
        // This process answers the bus while the other one waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(m_frame->MethodList().currentText(), QStringLiteral("Second"));
        QVERIFY(HoldsBusName()); // the first window keeps the name
        Q_UNUSED(path);
    }

    // A second `vantrel --practice …` hands its practice to the running window, which rings
    // it in its own practice window, and exits: no second set of windows. Its relative paths
    // count from where it was given.
    void secondVantrel_handsItsPracticeToTheRunningWindow() {
        const testprogram::ServedRun run =
            RunSecond({"--practice", "2", "--method", "Plain Bob", "--stage", "6"});
        QCOMPARE(run.exitCode, 0);
        CPracticeWindow* practice = nullptr;
        QTRY_VERIFY((practice = m_frame->findChild<CPracticeWindow*>()) != nullptr);
        QVERIFY(practice->isVisible());
        QVERIFY2(practice->windowTitle().endsWith(QStringLiteral("Practice: Plain Bob Minor")),
                 qPrintable(practice->windowTitle()));
        QVERIFY(HoldsBusName());
        // One practice at a time: a second hand-over brings the open one to the front.
        QCOMPARE(RunSecond({"--practice", "3", "--stage", "6"}).exitCode, 0);
        QTest::qWait(100);
        QCOMPARE(m_frame->findChildren<CPracticeWindow*>().size(), 1);
        QPointer<CPracticeWindow> closing(practice);
        QTest::keyClick(practice, Qt::Key_Escape);
        QTRY_VERIFY(closing.isNull());

        std::string error;
        const std::optional<PracticeRequest> request = practiceui::PracticeFromArguments(
            {"--practice", "2", "--touch", "t.touch", "--report", "b.csv"}, "/there", error);
        QVERIFY2(request, error.c_str());
        QCOMPARE(request->touch, std::string("/there/t.touch"));
        QCOMPARE(request->report, std::string("/there/b.csv"));
    }

    // Entries are files: an edited copy of a catalogued method is a method of its own, and
    // opening it selects it, not the catalogued one.
    void openMethods_aFileOfACataloguedName_isAnEntryOfItsOwnAndSelected() {
        QDir().mkpath(m_files.filePath(QStringLiteral("mine")));
        const QString first = WriteMethod(QStringLiteral("plain.zelq"), QStringLiteral("Plain"));
        const QString edited =
            WriteMethod(QStringLiteral("mine/edited.zelq"), QStringLiteral("Plain"));
        for (const QString& path : {first, edited}) {
            QDBusPendingCall call =
                QDBusConnection::sessionBus().asyncCall(platform::OpenMethodsCall({path}));
            QTRY_VERIFY(call.isFinished());
            const platform::OpenMethodsResult result = platform::ReadOpenMethodsReply(call.reply());
            QCOMPARE(result.opened, QByteArrayList{QFile::encodeName(path)});
        }
        QCOMPARE(m_frame->MethodList().currentText(), QStringLiteral("Plain (edited.zelq)"));
        QCOMPARE(m_frame->MethodList().findText(QStringLiteral("Plain")),
                 m_frame->MethodList().currentIndex() - 1);
        QVERIFY(Braid().Notation().m_nEntries > 1);
    }

    // Each file not opened is named with its reason on the second process' standard error
    // and in the window's error pane, and that process fails.
    void secondVantrel_reportsEachFileNotOpenedAndFails() {
        WriteMethod(QStringLiteral("good.zelq"), QStringLiteral("Good"));
        QFile junk(m_files.filePath(QStringLiteral("junk.zelq")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no header here\n");
        junk.close();
        QDir().mkpath(m_files.filePath(QStringLiteral("folder.zelq")));
        const testprogram::ServedRun run =
            RunSecond({"missing.zelq", "folder.zelq", "junk.zelq", "good.zelq"});
        QCOMPARE(run.exitCode, 1);
        for (const char* expected : {"missing.zelq: no such file", "folder.zelq: is a folder",
                                     "junk.zelq: has no method name"}) {
            QVERIFY2(run.errors.contains(expected), run.errors.constData());
            QVERIFY(
                m_frame->ErrorPane().Edit().toPlainText().contains(QString::fromLatin1(expected)));
        }
        QVERIFY(!run.errors.contains("good.zelq"));
        QVERIFY(m_frame->ErrorPane().isVisible());
        QVERIFY(m_frame->MethodList().findText(QStringLiteral("Good")) > 0);
        QVERIFY(m_frame->statusBar()->currentMessage().contains(
            QStringLiteral("1 of 4 files were opened")));
    }

    // A file name that is not UTF-8 reaches the running window byte for byte.
    void secondVantrel_aNameThatIsNotUtf8_isOpened() {
        const QByteArray name = "caf\xe9.zelq";
        const QByteArray path = QFile::encodeName(m_files.path()) + '/' + name;
        {
            std::ofstream out(path.toStdString(), std::ios::binary);
            out << "@(\"Latin Bob\", 4, ~, 2) 'x1[n]x12' .\n";
        }
        QProcess second;
        second.setWorkingDirectory(m_files.path());
        // A shell hands the bytes over as they are, as a terminal would.
        second.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.zelq')\""),
                      QStringLiteral(VANTREL_PROGRAM)});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QTRY_COMPARE(m_frame->MethodList().currentText(), QStringLiteral("Latin Bob"));
        ::unlink(path.constData()); // a name QTemporaryDir could not remove
    }

    // Many files in one call: the settings file is written a bounded number of times, and the
    // files past what one call takes are counted as left out.
    void openMethods_manyFiles_fewWritesAndTheRestLeftOut() {
        QByteArrayList paths;
        for (int k = 0; k < 2000; ++k) {
            const QString path = m_files.filePath(QStringLiteral("many%1.zelq").arg(k));
            std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
                << "@(\"Many " << k << "\",4).";
            paths << QFile::encodeName(path);
        }
        const std::size_t before = platform::SettingsWrites();
        QDBusPendingCall call =
            QDBusConnection::sessionBus().asyncCall(platform::OpenMethodsCall(paths), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(call.isFinished(), 60000);
        const platform::OpenMethodsResult result = platform::ReadOpenMethodsReply(call.reply());
        QCOMPARE(result.opened.size(), 1000);
        QCOMPARE(result.leftOut, 1000u);
        QVERIFY2(platform::SettingsWrites() - before <= 3,
                 qPrintable(QString::number(platform::SettingsWrites() - before)));
        QVERIFY(m_frame->statusBar()->currentMessage().contains(
            QStringLiteral("1,000 of 2,000 files were opened; 1,000 were left out")));
        // The same from the command line: said on standard error, and the command fails.
        QStringList names;
        for (int k = 0; k < 2000; ++k)
            names << QStringLiteral("many%1.zelq").arg(k);
        const testprogram::ServedRun run = RunSecond(names);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("1,000 of 2,000 files opened; 1,000 were left out"),
                 run.errors.constData());
    }
};

QTEST_MAIN(OpenMethodsTest)
#include "OpenMethodsTest.moc"

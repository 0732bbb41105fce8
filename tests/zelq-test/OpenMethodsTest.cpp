// OpenMethods on the session bus: a running main window takes the files as a drop, so one new
// method is catalogued and selected; a second `vantrel FILE` hands its file over and exits 0.

#include "platform/bus/MessageBus.h"
#include "tests/support/MainFrameFixture.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
        QCOMPARE(Braid().m_strMethod, std::string("Bus Bob"));
        QVERIFY(Braid().m_notation.m_nEntries > 1); // it rings, not "None"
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
};

QTEST_MAIN(OpenMethodsTest)
#include "OpenMethodsTest.moc"

// The window messages on the session bus: each --post reaches its signal once, after the
// sender has its answer; unknown messages and a bus without a receiver fail clearly.

#include "platform/bus/MessageBus.h"
#include "platform/bus/PostCommand.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

using platform::CMessageReceiver;

namespace {

struct PostResult {
    int status = -1;   // exit status of the probe
    QString errorText; // what it wrote on standard error
};

// Runs the probe while this process keeps serving the bus.
PostResult Post(const QStringList& arguments) {
    QProcess probe;
    probe.start(QStringLiteral(POST_PROBE), arguments);
    if (!probe.waitForStarted())
        return {};
    QElapsedTimer timer;
    timer.start();
    while (probe.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(10);
    return {probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardError())};
}

} // namespace

class MessageBusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMessageReceiver> m_receiver;

private slots:
    void init() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        m_receiver = std::make_unique<CMessageReceiver>();
        QVERIFY(m_receiver->Listen());
    }

    void cleanup() { m_receiver.reset(); }

    void post_reachesItsSignalOnce_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("which"); // 0 rebuild, 1 Zelq test ended, 2 colour tool ended
        QTest::newRow("rebuild") << "0x8001" << 0;
        QTest::newRow("zelq test ended") << "0x8002" << 1;
        QTest::newRow("colour tool ended") << "0x8003" << 2;
        QTest::newRow("upper-case hex") << "0X8003" << 2;
        QTest::newRow("decimal") << "32769" << 0;
        QTest::newRow("joined to the option") << "=0x8002" << 1;
    }

    void post_reachesItsSignalOnce() {
        QFETCH(QString, id);
        QFETCH(int, which);
        QSignalSpy rebuild(m_receiver.get(), &CMessageReceiver::rebuildBraid);
        QSignalSpy zelq(m_receiver.get(), &CMessageReceiver::zelqTestEnded);
        QSignalSpy colour(m_receiver.get(), &CMessageReceiver::colourToolEnded);
        const PostResult result = id.startsWith('=') ? Post({QStringLiteral("--post") + id})
                                                     : Post({QStringLiteral("--post"), id});
        QCOMPARE(result.status, platform::kPostSent);
        QTRY_COMPARE(rebuild.size() + zelq.size() + colour.size(), 1);
        QCOMPARE((std::array{rebuild.size(), zelq.size(), colour.size()})[which], 1);
    }

    void post_badMessage_isRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown number") << QStringList{"--post", "0x8004"};
        QTest::newRow("not a number") << QStringList{"--post", "rebuild"};
        QTest::newRow("empty") << QStringList{"--post", ""};
        QTest::newRow("missing") << QStringList{"--post"};
        QTest::newRow("two") << QStringList{"--post", "0x8001", "0x8002"};
        QTest::newRow("joined, then another") << QStringList{"--post=0x8001", "0x8002"};
        QTest::newRow("joined, empty") << QStringList{"--post="};
    }

    void post_badMessage_isRefused() {
        QFETCH(QStringList, arguments);
        QSignalSpy rebuild(m_receiver.get(), &CMessageReceiver::rebuildBraid);
        const PostResult result = Post(arguments);
        QCOMPARE(result.status, platform::kPostBadArgument);
        QVERIFY(result.errorText.contains(QStringLiteral("0x8001")));
        QTest::qWait(50);
        QCOMPARE(rebuild.size(), 0);
    }

    void post_withoutRunningProgram_failsWithMessage() {
        m_receiver.reset();
        const PostResult result = Post({QStringLiteral("--post"), QStringLiteral("0x8001")});
        QCOMPARE(result.status, platform::kPostNoReceiver);
        QVERIFY2(result.errorText.contains(QStringLiteral("no running Vantrel")),
                 qPrintable(result.errorText));
    }

    void otherCommandLines_areNotPosts() {
        char program[] = "vantrel";
        char file[] = "method.zelq";
        char* argv[] = {program, file, nullptr};
        QVERIFY(!platform::PostFromCommandLine(2, argv).has_value());
        QVERIFY(!platform::PostFromCommandLine(1, argv).has_value());
    }
};

QTEST_GUILESS_MAIN(MessageBusTest)
#include "MessageBusTest.moc"

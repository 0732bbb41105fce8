// The window messages on the session bus: each --post reaches its signal once, after the
// sender has its answer; unknown messages and a bus without a receiver fail clearly.

#include "platform/bus/MessageBus.h"
#include "platform/bus/PostCommand.h"
#include "tests/support/RunWhileServing.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <fstream>
#include <memory>
#include <unistd.h>

using platform::CMessageReceiver;

namespace {

// The default status of -1 stands until Post fills it from the probe's exit code.
struct PostResult {
    int status = -1;   // exit status of the probe
    QString errorText; // what it wrote on standard error
};

// Runs the probe while this process keeps serving the bus.
PostResult Post(const QStringList& arguments) {
    // The receiver in this same process has to answer the probe's call while the probe runs, so
    // the probe is run through RunWhileServing.
    const testprogram::ServedRun run =
        testprogram::RunWhileServing(QStringLiteral(POST_PROBE), arguments);
    return {run.exitCode, QString::fromLocal8Bit(run.errors)};
}

} // namespace

// init gives each test a new receiver that is listening, and cleanup destroys it. Tests that need
// no receiver on the bus reset it first. Each signal is watched with a QSignalSpy created before
// the probe or call that should trigger it.
class MessageBusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMessageReceiver> m_receiver;

private slots:
    void init() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        m_receiver = std::make_unique<CMessageReceiver>();
        // Listen must succeed, or no post could reach the receiver.
        QVERIFY(m_receiver->Listen());
    }

    void cleanup() { m_receiver.reset(); }

    void post_reachesItsSignalOnce_data() {
        QTest::addColumn<QString>("id");
        // `which` indexes the array built in post_reachesItsSignalOnce, in the order rebuild,
        // zelq, colour.
        QTest::addColumn<int>("which"); // 0 rebuild, 1 Zelq test ended, 2 colour tool ended
        QTest::newRow("rebuild") << "0x8001" << 0;
        QTest::newRow("zelq test ended") << "0x8002" << 1;
        QTest::newRow("colour tool ended") << "0x8003" << 2;
        QTest::newRow("upper-case hex") << "0X8003" << 2;
        // 32769 is 0x8001 in decimal, so it must raise the rebuild signal.
        QTest::newRow("decimal") << "32769" << 0;
        // The leading '=' marks a row that is passed as the single argument "--post=0x8002".
        QTest::newRow("joined to the option") << "=0x8002" << 1;
    }

    void post_reachesItsSignalOnce() {
        QFETCH(QString, id);
        QFETCH(int, which);
        QSignalSpy rebuild(m_receiver.get(), &CMessageReceiver::rebuildBraid);
        QSignalSpy zelq(m_receiver.get(), &CMessageReceiver::zelqTestEnded);
        QSignalSpy colour(m_receiver.get(), &CMessageReceiver::colourToolEnded);
        // Rows starting with '=' are joined to the option as one argument; the others go as two
        // separate arguments.
        const PostResult result = id.startsWith('=') ? Post({QStringLiteral("--post") + id})
                                                     : Post({QStringLiteral("--post"), id});
        QCOMPARE(result.status, platform::kPostSent);
        // QTRY_COMPARE keeps the event loop running until exactly one signal in total has arrived.
        // The next line then checks that it came from the expected spy.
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
        // A refused post must say on standard error which ids are valid, and 0x8001 is one of
        // them.
        QVERIFY(result.errorText.contains(QStringLiteral("0x8001")));
        // Gives any late signal 50 ms to be delivered before checking that none arrived.
        QTest::qWait(50);
        QCOMPARE(rebuild.size(), 0);
    }

    void post_withoutRunningProgram_failsWithMessage() {
        // With the receiver destroyed, nothing in this process answers the probe's post.
        m_receiver.reset();
        const PostResult result = Post({QStringLiteral("--post"), QStringLiteral("0x8001")});
        QCOMPARE(result.status, platform::kPostNoReceiver);
        QVERIFY2(result.errorText.contains(QStringLiteral("no running Vantrel")),
                 qPrintable(result.errorText));
    }

    // Paths go as bytes: a name that is not UTF-8 reaches the handler whole, and the answer
    // carries what the handler did with each path.
    void openMethodPaths_carryBytesBothWays() {
        // These bytes are not valid UTF-8, so they only come through whole if the paths travel as
        // bytes.
        const QByteArray latin = "/tmp/caf\xe9 \xff.zelq";
        const QByteArray missing = "/nowhere/\xfe.zelq";
        QByteArrayList handed;
        // The handler records what it was given and returns a fixed answer, so each field can be
        // checked after the round trip.
        m_receiver->SetOpenHandler([&](const QByteArrayList& paths) {
            handed = paths;
            platform::OpenMethodsResult result;
            result.opened = {latin};
            result.failed = {missing};
            result.reasons = {QStringLiteral("no such file")};
            result.leftOut = 7;
            return result;
        });
        QSignalSpy opened(m_receiver.get(), &CMessageReceiver::openMethods);
        // The call is asynchronous so that the event loop, driven by QTRY_VERIFY, can let the
        // receiver in this same process answer it.
        QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(
            platform::OpenMethodsCall(QByteArrayList{latin, missing}));
        QTRY_VERIFY(call.isFinished());
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        QCOMPARE(handed, (QByteArrayList{latin, missing}));
        const platform::OpenMethodsResult result = platform::ReadOpenMethodsReply(call.reply());
        QCOMPARE(result.opened, QByteArrayList{latin});
        QCOMPARE(result.failed, QByteArrayList{missing});
        QCOMPARE(result.reasons, QStringList{QStringLiteral("no such file")});
        // leftOut is compared as an unsigned 7.
        QCOMPARE(result.leftOut, 7u);
        QTRY_COMPARE(opened.size(), 1); // observers hear of it after the answer
    }

    // A program that holds the name but never answers (stopped) is given 2 s, not the bus'
    // 25 s; `vantrel FILE` then says so and opens a window of its own.
    void handOver_toAHolderThatNeverAnswers_givesUpWithinTwoSeconds() {
        m_receiver.reset();
        QProcess holder;
        holder.start(QStringLiteral(SILENT_HOLDER), QStringList{});
        // The holder prints "holding" only after it has registered the name, so waiting for that
        // line guarantees the name is taken before HandOverMethods runs.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("holding"));
        // The guard kills the stopped holder on every exit from this test, including an early
        // return from a failed check.
        const auto end = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
        });

        QElapsedTimer timer;
        timer.start();
        const platform::HandOverResult handed =
            platform::HandOverMethods(QByteArrayList{"/tmp/x.zelq"});
        const qint64 waited = timer.elapsed();
        QCOMPARE(handed.state, platform::HandOverResult::State::NoAnswer);
        // The wait must fall between kAnswerWaitMs minus 100 ms and kAnswerWaitMs plus 1500 ms,
        // far below the bus default.
        QVERIFY2(waited >= platform::kAnswerWaitMs - 100 && waited < platform::kAnswerWaitMs + 1500,
                 qPrintable(QString::number(waited)));

#ifdef VANTREL_PROGRAM
        // A temporary config directory keeps the program's settings apart from the user's, and the
        // offscreen platform lets it make a window without a display.
        QTemporaryDir config;
        QProcess vantrel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vantrel.setProcessEnvironment(environment);
        timer.restart();
        vantrel.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("/tmp/x.zelq")});
        QVERIFY(vantrel.waitForStarted());
        QByteArray errors;
        // Reads standard error every 100 ms until the message appears, 15 s pass, or the program
        // exits.
        while (!errors.contains("did not answer") && timer.elapsed() < 15000 &&
               vantrel.state() == QProcess::Running) {
            vantrel.waitForReadyRead(100);
            errors += vantrel.readAllStandardError();
        }
        const qint64 told = timer.elapsed();
        // Taken before terminate, because only a program still running has gone on to open its own
        // window.
        const bool stillRunning = vantrel.state() == QProcess::Running; // its own window
        vantrel.terminate();
        if (!vantrel.waitForFinished(10000))
            vantrel.kill();
        QVERIFY2(errors.contains("The running Vantrel did not answer within 2 s; opening a new "
                                 "window."),
                 errors.constData());
        // The message must appear within 8 s of start.
        QVERIFY2(told < 8000, qPrintable(QString::number(told)));
        QVERIFY(stillRunning);
#endif
    }

#ifdef VANTREL_PROGRAM
    // With no Vantrel running, `vantrel FILE` opens its own window and catalogues the file
    // under its name's very bytes, though they are not UTF-8.
    void firstStart_aNameThatIsNotUtf8_isCatalogued() {
        m_receiver.reset();
        QTemporaryDir files, config;
        // `path` is built as bytes so the non-UTF-8 name can be compared exactly with what gets
        // catalogued.
        const QByteArray path = QFile::encodeName(files.path()) + "/caf\xe9.zelq";
        {
            std::ofstream out(path.toStdString(), std::ios::binary);
            out << "@(\"Latin Bob\", 4, ~, 2) 'x1[n]x12' .\n";
        }
        QProcess vantrel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vantrel.setProcessEnvironment(environment);
        vantrel.setWorkingDirectory(files.path());
        // A shell hands the bytes over as they are, as a terminal would.
        vantrel.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.zelq')\""),
                       QStringLiteral(VANTREL_PROGRAM)});
        QVERIFY(vantrel.waitForStarted());
        const QString settings = config.path() + QStringLiteral("/Qerano/Vantrel.conf");
        // Re-reads the settings file on each call and looks for any value in the Methods group
        // whose bytes equal `path`.
        auto catalogued = [&] {
            QSettings read(settings, QSettings::IniFormat);
            read.beginGroup(QStringLiteral("Methods"));
            for (const QString& key : read.childKeys())
                if (read.value(key).toByteArray() == path)
                    return true;
            return false;
        };
        QElapsedTimer timer;
        timer.start();
        bool found = false;
        // Polls every 100 ms for up to 20 s, stopping early if the program exits.
        while (!found && timer.elapsed() < 20000 && vantrel.state() == QProcess::Running) {
            QTest::qWait(100);
            found = catalogued();
        }
        vantrel.terminate();
        if (!vantrel.waitForFinished(10000))
            vantrel.kill();
        ::unlink(path.constData()); // a name QTemporaryDir could not remove
        // On failure, the program's standard error is shown.
        QVERIFY2(found, vantrel.readAllStandardError().constData());
    }
#endif

    void otherCommandLines_areNotPosts() {
        // The arrays are writable because PostFromCommandLine takes char**.
        char program[] = "vantrel";
        char file[] = "method.zelq";
        char* argv[] = {program, file, nullptr};
        // Neither a file argument alone (argc 2) nor the program name alone (argc 1) is a post, so
        // both give no value.
        QVERIFY(!platform::PostFromCommandLine(2, argv).has_value());
        QVERIFY(!platform::PostFromCommandLine(1, argv).has_value());
    }
};

// A QCoreApplication without a GUI is enough for the session bus and the event loop that QTRY_ and
// qWait drive.
QTEST_GUILESS_MAIN(MessageBusTest)
#include "MessageBusTest.moc"

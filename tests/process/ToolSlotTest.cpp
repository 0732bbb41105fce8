// The outside tools' slot: one instance at a time, "tp" as the only argument, no shell, the
// environment and working directory inherited, restart after the end, and ending at close.

#include "platform/process/ToolSlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using platform::CToolSlot;

namespace {

// Writes an executable shell script that appends a line per event to `log`: its arguments
// when it starts, "ended" when it is asked to stop. `body` runs after the start line.
QString WriteTool(const QString& path, const QString& log, const QString& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "log='%1'\n"
                       "echo \"start $# [$1] $(pwd) $VANTREL_TOOL_TEST\" >> \"$log\"\n"
                       "trap 'echo \"ended $(basename \"$0\")\" >> \"$log\"; kill $pid "
                       "2>/dev/null; exit 0' TERM\n"
                       "%2\n")
            .arg(log, body);
    file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The tools write to the test's own stdout; their sleep does not, so that one left behind by a
// killed tool does not keep the test's output open, and the test runner waiting, for 30 s.
const QString kSleeps = QStringLiteral("sleep 30 >/dev/null 2>&1 & pid=$!\nwait $pid");
const QString kExits = QStringLiteral("exit 0");

QStringList ReadLog(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool Alive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

class ToolSlotTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_log;

private slots:
    void init() {
        m_log = m_dir.filePath(QStringLiteral("log"));
        QFile::remove(m_log);
        qputenv("VANTREL_TOOL_TEST", "inherited");
    }

    void start_passesTpOnlyAndInheritsEnvironmentAndDirectory() {
        const QString tool =
            WriteTool(m_dir.filePath(QStringLiteral("dir with spaces, 'quotes'")), m_log, kSleeps);
        QVERIFY(!tool.isEmpty());
        CToolSlot slot;
        QVERIFY(slot.Start(tool));
        QTRY_COMPARE(ReadLog(m_log).size(), 1);
        QCOMPARE(ReadLog(m_log).first(),
                 QStringLiteral("start 1 [tp] %1 inherited").arg(QDir::currentPath()));
    }

    void start_whileRunning_startsNothing() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("tool")), m_log, kSleeps);
        CToolSlot slot;
        QVERIFY(slot.Start(tool));
        const qint64 pid = slot.ProcessId();
        QVERIFY(!slot.Start(tool));
        QVERIFY(slot.IsRunning());
        QCOMPARE(slot.ProcessId(), pid);
        QTest::qWait(300);
        QCOMPARE(ReadLog(m_log).size(), 1);
    }

    void toolExits_endedThenStartsAgain() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("tool")), m_log, kExits);
        CToolSlot slot;
        QObject::connect(&slot, &CToolSlot::ended, &slot, &CToolSlot::OnEnded);
        QSignalSpy ended(&slot, &CToolSlot::ended);
        QVERIFY(slot.Start(tool));
        QVERIFY(ended.wait(5000));
        QVERIFY(!slot.IsRunning());
        QVERIFY(slot.Start(tool));
        QVERIFY(ended.wait(5000));
        QCOMPARE(ReadLog(m_log).size(), 2);
    }

    void toolExitsUnanswered_blocksFurtherStarts() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("tool")), m_log, kExits);
        CToolSlot slot;
        QSignalSpy ended(&slot, &CToolSlot::ended);
        QVERIFY(slot.Start(tool));
        QVERIFY(ended.wait(5000));
        QVERIFY(slot.IsRunning());
        QVERIFY(!slot.Start(tool));
    }

    void failedStart_reportsNothingAndCanBeRetried() {
        const QString path = m_dir.filePath(QStringLiteral("later"));
        CToolSlot slot;
        QVERIFY(!slot.Start(path));
        QVERIFY(!slot.IsRunning());
        QVERIFY(!slot.Start(QString()));
        QFile plain(m_dir.filePath(QStringLiteral("not-executable")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!slot.Start(plain.fileName()));
        QVERIFY(!slot.Start(m_dir.path())); // a directory
        QVERIFY(!slot.IsRunning());
        WriteTool(path, m_log, kSleeps);
        QVERIFY(slot.Start(path));
    }

    // A tool that has sent its end message is no longer the slot's: closing ends only the one
    // started after it.
    void endMessageWhileRunning_allowsSecondInstanceAndCloseEndsOnlyThatOne() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("tool")), m_log, kSleeps);
        qint64 first = 0;
        qint64 second = 0;
        {
            CToolSlot slot;
            QVERIFY(slot.Start(tool));
            first = slot.ProcessId();
            slot.OnEnded();
            QVERIFY(!slot.IsRunning());
            QVERIFY(Alive(first));
            QVERIFY(slot.Start(tool));
            second = slot.ProcessId();
            QTRY_COMPARE(ReadLog(m_log).size(), 2);
        }
        QVERIFY(Alive(first));
        QVERIFY(!Alive(second));
        kill(static_cast<pid_t>(first), SIGKILL);
    }

    void terminate_endsTheToolAndFreesTheSlot() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("tool")), m_log, kSleeps);
        CToolSlot slot;
        QSignalSpy ended(&slot, &CToolSlot::ended);
        QVERIFY(slot.Start(tool));
        const qint64 pid = slot.ProcessId();
        QTRY_COMPARE(ReadLog(m_log).size(), 1);
        QVERIFY(slot.Terminate());
        QVERIFY(!slot.IsRunning());
        QVERIFY(!Alive(pid));
        QCOMPARE(ReadLog(m_log).last(), QStringLiteral("ended tool"));
        QTest::qWait(100);
        QCOMPARE(ended.size(), 0); // ended by us: no end message
    }

    void terminate_forcesAToolThatIgnoresTheRequest() {
        const QString tool = WriteTool(m_dir.filePath(QStringLiteral("stubborn")), m_log,
                                       QStringLiteral("trap '' TERM\nwhile :; do sleep 1; done"));
        CToolSlot slot;
        QVERIFY(slot.Start(tool));
        const qint64 pid = slot.ProcessId();
        QTRY_COMPARE(ReadLog(m_log).size(), 1);
        QVERIFY(slot.Terminate());
        QVERIFY(!Alive(pid));
    }

    void toolProgram_defaultsBesideOwnExecutable() {
        QCOMPARE(platform::ToolProgram("", QStringLiteral("tintrax")),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/tintrax"));
        QCOMPARE(platform::ToolProgram("/opt/tools/Zelq Test", QStringLiteral("zelq-test")),
                 QStringLiteral("/opt/tools/Zelq Test"));
        QCOMPARE(platform::ToolProgram("/opt/t\xc3\xa9st", QStringLiteral("zelq-test")),
                 QStringLiteral("/opt/t\u00e9st"));
    }
};

QTEST_GUILESS_MAIN(ToolSlotTest)
#include "ToolSlotTest.moc"

#pragma once

// A second program run while this test keeps its own event loop turning, so that the test's
// windows can answer what the program asks of them on the session bus meanwhile.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace testprogram {

struct ServedRun {
    int exitCode = -1;
    QByteArray errors; // what it wrote on standard error
};

// Runs `program` with `arguments` in `folder` (the test's own when empty), given 20 s.
inline ServedRun RunWhileServing(const QString& program, const QStringList& arguments,
                                 const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(10);
    return {process.exitCode(), process.readAllStandardError()};
}

} // namespace testprogram

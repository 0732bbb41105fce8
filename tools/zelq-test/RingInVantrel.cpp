/*
 * Hands a file path to the main program. When the session bus is connected it asks over it
 * asynchronously. When no bus is connected, or the call comes back as an error, it starts the
 * program detached with the path as its only argument. Every branch of Ring and StartVantrel ends
 * in one finished() signal with a success flag and a status-bar sentence.
 */
#include "tools/zelq-test/RingInVantrel.h"

#include "platform/bus/MessageBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

void CRingInVantrel::Ring(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        StartVantrel(path);
        return;
    }
    // The watcher is parented to this object, and the lambda calls deleteLater on it once the
    // reply has been handled, so neither success nor error leaves it behind.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(platform::OpenMethodsCall({path})), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const platform::OpenMethodsResult result =
                    platform::ReadOpenMethodsReply(call->reply());
                // The reply is read before the error test. Its reasons are looked at only when the
                // call succeeded, and only the first reason reaches the message.
                if (call->isError()) // nobody holds the name: no Vantrel is running
                    StartVantrel(path);
                else if (!result.reasons.isEmpty())
                    emit finished(false, tr("Vantrel did not open %1: %2.")
                                             .arg(QFileInfo(path).fileName(), result.reasons[0]));
                else
                    emit finished(
                        true,
                        tr("Handed %1 to the running Vantrel.").arg(QFileInfo(path).fileName()));
            });
}

QString CRingInVantrel::VantrelProgram() {
    // A program beside this executable wins over PATH. findExecutable returns an empty string when
    // PATH has none either, and StartVantrel reports that as its own failure.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath("vantrel"));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("vantrel"));
}

void CRingInVantrel::StartVantrel(const QString& path) {
    const QString program = VantrelProgram();
    if (program.isEmpty()) {
        emit finished(false, tr("Vantrel is not running and no vantrel program was found."));
        return;
    }
    // startDetached runs the program with no shell and does not wait for it. The path goes in as
    // one argument, spaces and all.
    if (!QProcess::startDetached(program, {path})) {
        emit finished(false, tr("Could not start %1.").arg(program));
        return;
    }
    emit finished(true, tr("Started Vantrel with %1.").arg(QFileInfo(path).fileName()));
}

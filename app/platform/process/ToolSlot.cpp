#include "platform/process/ToolSlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace platform {

namespace {

constexpr int kStartWaitMs = 10000; // exec reports success or failure long before this
constexpr int kEndWaitMs = 2000;    // grace for each of SIGTERM and SIGKILL

// A tool's process that can be let go: deleting a QProcess ends a program it still runs, and a
// tool that has said it has ended is no longer ours to end.
class ToolProcess : public QProcess {
public:
    using QProcess::QProcess;
    void LetGo() { setProcessState(QProcess::NotRunning); } // deleting it now leaves it running
};

} // namespace

CToolSlot::CToolSlot(QObject* parent) : QObject(parent) {}

// Only the tool still counted as running is ended; those released by their end message run on.
CToolSlot::~CToolSlot() {
    Terminate();
    for (QProcess* process : m_released) {
        process->disconnect(this);
        static_cast<ToolProcess*>(process)->LetGo();
        delete process;
    }
}

bool CToolSlot::Start(const QString& program) {
    if (m_bRunning)
        return false;
    auto* process = new ToolProcess(this);
    process->setProgram(program);
    process->setArguments({QStringLiteral("tp")});
    // The tool writes where we write and reads nothing from us: pipes nobody drains could
    // stall it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
        delete process;
        return false;
    }
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_pProcess)
            emit ended();
    });
    m_pProcess = process;
    m_bRunning = true;
    return true;
}

qint64 CToolSlot::ProcessId() const {
    return m_bRunning ? m_pProcess->processId() : 0;
}

void CToolSlot::OnEnded() {
    if (!m_bRunning)
        return;
    QProcess* process = m_pProcess;
    m_pProcess = nullptr;
    m_bRunning = false;
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater(); // we may be inside its own finished signal
        return;
    }
    m_released.push_back(process);
    connect(process, &QProcess::finished, this, [this, process] {
        m_released.erase(std::remove(m_released.begin(), m_released.end(), process),
                         m_released.end());
        process->deleteLater();
    });
}

bool CToolSlot::Terminate() {
    if (!m_bRunning)
        return true;
    m_pProcess->disconnect(this); // a tool we end ourselves sends no end message
    if (!EndProcess(*m_pProcess))
        return false;
    delete m_pProcess;
    m_pProcess = nullptr;
    m_bRunning = false;
    return true;
}

bool CToolSlot::EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(kEndWaitMs))
        return true;
    process.kill();
    return process.waitForFinished(kEndWaitMs);
}

QString ToolProgram(const std::string& configured, const QString& defaultName) {
    if (!configured.empty())
        return QFile::decodeName(QByteArray::fromStdString(configured));
    return QDir(QCoreApplication::applicationDirPath()).filePath(defaultName);
}

} // namespace platform

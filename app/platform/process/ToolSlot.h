#pragma once

// A slot for one outside tool (the colour tool or the Zelq test tool): it starts the tool's
// program with the single argument "tp", keeps at most one instance running, and ends it when
// asked or when the slot goes away. No shell is involved: the program path is executed as given
// (a bare name is looked up in PATH, a relative path from the working directory), with this
// process's environment and working directory.

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QProcess;

namespace platform {

class CToolSlot : public QObject {
    Q_OBJECT

public:
    explicit CToolSlot(QObject* parent = nullptr);
    ~CToolSlot() override; // ends the running tool; released ones run on

    // Starts `program tp` unless a tool of this slot is running. False when it was running
    // already or the program could not be started; a failed start leaves the slot idle.
    bool Start(const QString& program);
    bool IsRunning() const { return m_bRunning; } // the running flag
    qint64 ProcessId() const;                     // the running tool's process id, 0 when idle

    // The tool-ended message: forgets the tool and clears the running flag. A tool reported as
    // ended that still runs is left alone, also when the slot goes away.
    void OnEnded();

    // Ends the running tool (SIGTERM, then SIGKILL when it does not go), clears the flag.
    // True when no tool of this slot is running afterwards.
    bool Terminate();

signals:
    void ended(); // the running tool's process has exited: the platform's form of the end message

private:
    static bool EndProcess(QProcess& process); // asks, then forces; true when it has exited

    QProcess* m_pProcess = nullptr;    // the tool started last, until the end message; owned
    bool m_bRunning = false;           // set from a successful start until the end message
    std::vector<QProcess*> m_released; // tools released by an end message while still running
};

// The program a Tools command runs: the configured path when it is set, otherwise
// `defaultName` in the directory of this program's own executable.
QString ToolProgram(const std::string& configured, const QString& defaultName);

} // namespace platform

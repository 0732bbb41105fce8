#pragma once

// Handing a saved method file to Vantrel: to the running program over the session bus
// (OpenMethods), else by starting `vantrel FILE` — the vantrel beside this program, else the
// one on PATH, with no shell. Never waits: the bus answer arrives on the event loop.

#include <QObject>
#include <QString>

class CRingInVantrel : public QObject {
    Q_OBJECT

public:
    explicit CRingInVantrel(QObject* parent = nullptr) : QObject(parent) {}

    // Hands `path` (a full path) to Vantrel; finished() reports how it went.
    void Ring(const QString& path);

    // The vantrel program to start: beside this program when it is there, else from PATH;
    // empty when there is none.
    static QString VantrelProgram();

signals:
    void finished(bool ok, const QString& how); // how: a sentence for the status bar

private:
    void StartVantrel(const QString& path);
};

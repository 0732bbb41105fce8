#pragma once

// A practice in the window: the engine on the window's clock, the bells through the sound
// server, and what the ringer's keys say. A key press is stamped the moment its event reaches
// the window (PracticeWindow's event()), not when a frame is drawn, and the bell is handed to
// the mixer at once. On Stand, or at the end of a touch, the report file and the history line
// are written and `finished` is sent.

#include "practice/Calling.h"
#include "practice/Engine.h"
#include "sound/Speech.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CBellPlayer;
}

// What the ringer asked for: from the command line or the Practice dialog.
struct PracticeRequest {
    std::vector<int> bells; // from 0
    bool keepGoing = false;
    std::string method; // a method's name or file; empty: the window's method
    int stage = 8;
    std::string touch;  // a touch file instead
    std::string report; // the per-blow CSV, or empty
};

// The strike keys, from the settings "Practice Key 1" and "Practice Key 2" (a letter each,
// J and F when missing).
struct PracticeKeys {
    int first = Qt::Key_J;
    int second = Qt::Key_F;
};
PracticeKeys ReadPracticeKeys();
QString KeyName(int key); // "J", as the keys are named wherever a key is shown

class CPracticeSession : public QObject {
    Q_OBJECT
public:
    // `title` names the method for the report and the history; `historyPath` is the history
    // file (empty: none kept); `sound` false keeps it silent (tests). With sound and "Speak
    // Calls" on, the conductor's words are made ready on a thread of their own.
    CPracticeSession(practice::Setup setup, QString title, std::string report,
                     std::string historyPath, bool sound, QObject* parent = nullptr);
    ~CPracticeSession() override;

    double NowMs() const; // on the ringing's clock, which stands still while paused
    // A key at `ms`: true when it is a practice key.
    bool HandleKey(int key, double ms);

    // The window closed mid-practice: the bells stand as they are and what was rung is kept,
    // its history line marked stopped. A practice with nothing struck keeps nothing.
    void Stop();
    bool Stopped() const { return m_stopped; }

    // Space: everything holds, the ringing's clock too, and goes on from where it stood.
    void TogglePause();
    bool Paused() const { return m_paused; }

    const practice::CPracticeEngine& Engine() const { return *m_engine; }
    const QString& Title() const { return m_title; }
    QString Status() const; // "Rounds: G to go", "Bob called: at row 36", …
    const QString& Message() const { return m_message; }
    bool Finished() const { return m_finished; }
    const QString& ReportError() const { return m_reportError; }
    // The conductor's words said so far, each with the row it was said at: keyboard calls, a
    // touch's own, That's all and Stand. Kept whether or not a voice is heard.
    const std::vector<touch::SpokenCall>& Said() const { return m_said; }

signals:
    void changed();  // a blow, a call, a row on
    void finished(); // stood: the report is ready and written

private:
    void Tick(); // the other bells due by now sounded
    void Sound(const practice::Strike& strike);
    void Speak();          // the conductor's words due by the row now rung
    void GiveVoiceWords(); // the words to the bells once made; why not, once
    void Finish();

    std::unique_ptr<practice::CPracticeEngine> m_engine;
    QString m_title;
    std::string m_report, m_historyPath;
    std::unique_ptr<platform::CBellPlayer> m_player;
    std::int64_t m_originSample = 0; // the mixer's sample at the ringing's 0 ms
    QElapsedTimer m_clock;
    qint64 m_pausedNs = 0;     // time spent paused, not on the ringing's clock
    qint64 m_pauseStartNs = 0; // m_clock's time the pause began
    bool m_paused = false;
    QTimer m_timer;
    PracticeKeys m_keys;
    practice::CCalling m_calling;
    std::vector<touch::SpokenCall> m_said;
    std::shared_future<sound::VoiceResult> m_voice; // valid while its words are awaited
    QString m_message;
    QString m_reportError;
    bool m_finished = false;
    bool m_stopped = false;
};

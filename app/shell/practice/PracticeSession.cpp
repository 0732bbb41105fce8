/*
 * Runs a practice in the window. CPracticeSession drives a practice::CPracticeEngine on a
 * QElapsedTimer clock less the time spent paused. A 1 ms precise timer calls Tick to run the
 * engine up to now, and each strike the engine returns is handed to a CBellPlayer as a mixer
 * sample counted from m_originSample. HandleKey first runs the engine up to the key's time, then
 * presses, goes, calls or stands, and passes calls to CCalling, whose due words Speak gives to the
 * player. When the engine stands or Stop is called, Finish runs once: it stops the timer, delays
 * the player's stop, writes the blows CSV and appends a history entry.
 */
#include "shell/practice/PracticeSession.h"

#include "platform/bells/BellPlayer.h"
#include "platform/registry/RegistryCalls.h"
#include "practice/Report.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "shell/config/SoundSettings.h"
#include "shell/config/Switches.h"

#include <QKeySequence>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The least buffering: a key's strike is written into the very next block the server takes.
constexpr std::int64_t kPracticeLatencyUs = 2'000;
// From standing to the stream's end: long enough for a row's last blows and a word.
constexpr int kRingOutMs = 2'500;

// A missing setting, or text that parses to an empty sequence, gives `missing`. Otherwise only the
// first key of the sequence counts, so "K" gives Qt::Key_K.
int KeyOf(CRegistry& config, const char* name, int missing) {
    CRegEntry& entry = config.Entry(name);
    if (!entry.Exists())
        return missing;
    const QKeySequence key = QKeySequence::fromString(QString::fromUtf8(entry.Text()).trimmed());
    return key.isEmpty() ? missing : key[0].key();
}

} // namespace

// Opens the settings for reading only; each key falls back to its default on its own.
PracticeKeys ReadPracticeKeys() {
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
    PracticeKeys keys;
    keys.first = KeyOf(config, "Practice Key 1", Qt::Key_J);
    keys.second = KeyOf(config, "Practice Key 2", Qt::Key_F);
    return keys;
}

QString KeyName(int key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

CPracticeSession::CPracticeSession(practice::Setup setup, QString title, std::string report,
                                   std::string historyPath, bool sound, QObject* parent)
    : QObject(parent), m_engine(std::make_unique<practice::CPracticeEngine>(std::move(setup))),
      m_title(std::move(title)), m_report(std::move(report)), m_historyPath(std::move(historyPath)),
      m_keys(ReadPracticeKeys()) {
    // The clock starts before the player, so the time passed to Start is on the same clock the
    // engine runs on.
    m_clock.start();
    if (sound) {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        const SoundSettings settings = ReadSoundSettings(config);
        m_player = std::make_unique<platform::CBellPlayer>();
        m_player->SetLatency(kPracticeLatencyUs);
        m_player->Start(sound::MakeStrikeTiming(settings.pealMinutes, settings.handstrokeGap,
                                                m_engine->Settings().stage),
                        settings.volume / 100.0, m_clock.nsecsElapsed(),
                        platform::CBellPlayer::DefaultServer());
        // The mixer's position just after Start is taken as the ringing's 0 ms; Sound and Speak
        // count samples from it.
        m_originSample = m_player->RenderedSamples();
        if (SpeaksCalls(config))
            m_voice = sound::PrepareVoice(touch::ConductorWords(), sound::kSampleRate);
    }
    // The other bells are handed to the mixer as their time comes; a millisecond's timer keeps
    // them within a block of their place.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &CPracticeSession::Tick);
    m_timer.start();
}

CPracticeSession::~CPracticeSession() = default;

// While paused, the time is frozen at the pause's start, and subtracting all paused time keeps the
// ringing's clock continuous. With 10 s elapsed and 3 s paused in all, it reads 7000 ms.
double CPracticeSession::NowMs() const {
    const qint64 now = m_paused ? m_pauseStartNs : m_clock.nsecsElapsed();
    return static_cast<double>(now - m_pausedNs) / 1e6;
}

// Does nothing once finished. Pausing stops the timer so Tick does not run; going on adds the
// pause's length to m_pausedNs.
void CPracticeSession::TogglePause() {
    if (m_finished)
        return;
    m_paused = !m_paused;
    if (m_paused) {
        m_pauseStartNs = m_clock.nsecsElapsed();
        m_timer.stop();
        return;
    }
    const qint64 pausedFor = m_clock.nsecsElapsed() - m_pauseStartNs;
    m_pausedNs += pausedFor;
    // The sound server's clock ran on through the pause: the ringing's 0 ms moves with it.
    m_originSample += pausedFor * sound::kSampleRate / 1'000'000'000;
    m_timer.start();
}

// A silent session drops strikes. The strike's ms become samples, rounded to the nearest, counted
// from the ringing's origin.
void CPracticeSession::Sound(const practice::Strike& strike) {
    if (!m_player)
        return;
    const auto sample = m_originSample + static_cast<std::int64_t>(
                                             std::llround(strike.ms * sound::kSampleRate / 1000));
    // A press sounds at once: the mixer's next sample, never one already gone.
    m_player->StrikeAt(strike.bell, std::max(sample, m_player->RenderedSamples()));
}

// Returns at once while the words are not ready. Once ready, it gives them to the player or keeps
// the error as the message, then resets m_voice so this happens only once.
void CPracticeSession::GiveVoiceWords() {
    if (!m_voice.valid() || m_voice.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const sound::VoiceResult& voice = m_voice.get();
    if (voice.words)
        m_player->SetWords(voice.words);
    else
        m_message = QString::fromStdString(voice.error); // the bells ring on without it
    m_voice = {};
}

// Each word due by the current row is recorded in m_said even when there is no player to say it.
void CPracticeSession::Speak() {
    GiveVoiceWords();
    for (touch::SpokenCall& word : m_calling.Due(m_engine->RowNow())) {
        if (m_player) {
            // From the first blow of the row it is due at, or at once when that has gone.
            const auto sample = m_originSample +
                                static_cast<std::int64_t>(
                                    std::llround(m_engine->CursorMs() * sound::kSampleRate / 1000));
            m_player->SayAt(word.word, sample);
        }
        m_said.push_back(std::move(word));
    }
}

// The row is captured before running the engine, so changed is only sent when a row goes by. When
// the engine stands, Finish runs instead and finished is sent.
void CPracticeSession::Tick() {
    if (m_finished)
        return;
    const std::int64_t row = m_engine->RowNow();
    for (const practice::Strike& strike : m_engine->RunTo(NowMs()))
        Sound(strike);
    Speak();
    if (m_engine->Stood()) {
        Finish();
        return;
    }
    if (m_engine->RowNow() != row)
        emit changed();
}

// Returns false for a key that is not a practice key, and for any key but Space while paused, so
// the window can handle it.
bool CPracticeSession::HandleKey(int key, double ms) {
    if (m_finished)
        return false;
    if (key == Qt::Key_Space) {
        TogglePause();
        emit changed();
        return true;
    }
    if (m_paused)
        return false; // nothing rings, is struck or called until it goes on
    const auto callWords = [](practice::CallAnswer answer, char symbol) {
        const QString name = symbol == '-' ? QStringLiteral("Bob") : QStringLiteral("Single");
        switch (answer) {
        case practice::CallAnswer::Set:
            return name;
        case practice::CallAnswer::Cancelled:
            return name + QStringLiteral(" cancelled");
        case practice::CallAnswer::NotYet:
            return QStringLiteral("No call before Go");
        case practice::CallAnswer::NoCall:
            return QStringLiteral("No %1 here").arg(name.toLower());
        }
        return QString();
    };
    if (key == m_keys.first || key == m_keys.second) {
        const int which = key == m_keys.first ? 0 : 1;
        // Runs the engine up to the press first, so blows due before it sound and the press is
        // judged at its own time. Press may return no strike.
        for (const practice::Strike& strike : m_engine->RunTo(ms))
            Sound(strike);
        if (const std::optional<practice::Strike> strike = m_engine->Press(which, ms))
            Sound(*strike);
    } else if (key == Qt::Key_G) {
        // Whether the ringing had gone is read before Go, so the touch's calling is set up only on
        // the first Go.
        const bool gone = m_engine->Rows().Gone();
        m_engine->Go(ms);
        if (!gone && m_engine->Settings().touch)
            m_calling.TouchFrom(*m_engine->Settings().touch, m_engine->Rows().GoRow());
        m_message = QStringLiteral("Go");
    } else if (key == Qt::Key_B || key == Qt::Key_N) {
        const char symbol = key == Qt::Key_B ? '-' : 's';
        const practice::CallAnswer answer = m_engine->Call(symbol, ms);
        // Only a set or cancelled call changes the calling; the other answers just show their
        // words.
        if (answer == practice::CallAnswer::Set)
            m_calling.KeyboardCall(*m_engine->Rows().PendingCall());
        else if (answer == practice::CallAnswer::Cancelled)
            m_calling.KeyboardCallCancelled();
        m_message = callWords(answer, symbol);
    } else if (key == Qt::Key_H) {
        m_engine->ThatsAll(ms);
        // That's all and Stand are queued at the row being rung, so Speak says them on this call's
        // Tick.
        m_calling.SayAt(touch::kSayThatsAll, m_engine->RowNow());
        m_message = QStringLiteral("That's all");
    } else if (key == Qt::Key_T) {
        m_engine->Stand(ms);
        m_calling.SayAt(touch::kSayStand, m_engine->RowNow());
        m_message = QStringLiteral("Stand");
    } else {
        return false;
    }
    // Sounds and says anything now due at once, and finishes straight away if the engine has
    // stood.
    Tick();
    emit changed();
    return true;
}

QString CPracticeSession::Status() const {
    const practice::CRowSource& rows = m_engine->Rows();
    const std::optional<touch::RungTouch>& touch = m_engine->Settings().touch;
    // Before Go, and with no touch, the row counts from the start. Inside a touch it counts from
    // the Go row, clamped to the touch's length: RowNow 50 and GoRow 14 give row 36.
    const bool inTouch = touch && rows.Gone();
    // As the main window counts a touch: the row of all its rows.
    const std::int64_t touchRow =
        inTouch ? std::clamp<std::int64_t>(m_engine->RowNow() - rows.GoRow(), 0, touch->Changes())
                : 0;
    QString where = !rows.Gone()      ? QStringLiteral("Rounds: G to go")
                    : rows.InRounds() ? QStringLiteral("Rounds")
                                      : m_title;
    if (touch && !rows.Gone())
        where = m_title + QStringLiteral(" · ") + where; // the touch named before it starts
    if (rows.PendingCall())
        where += QStringLiteral(" · %1 at row %2")
                     .arg(rows.PendingCall()->symbol == '-' ? QStringLiteral("bob")
                                                            : QStringLiteral("single"))
                     .arg(rows.PendingCall()->firstRow);
    // A touch's next call is shown only once its row has passed the point it is called at.
    if (inTouch) // the call to come, once called, as the main window shows it
        if (const touch::CallMark* next = touch->NextCallAfter(touchRow);
            next != nullptr && touchRow >= next->calledAt)
            where += QStringLiteral(" · Next: ") + QString::fromStdString(next->Tag());
    if (m_engine->Waiting())
        where += QStringLiteral(" · waiting for you");
    if (m_paused)
        where += QStringLiteral(" · paused (Space goes on)");
    if (inTouch)
        return QStringLiteral("Row %1/%2 · %3").arg(touchRow).arg(touch->Changes()).arg(where);
    return QStringLiteral("Row %1 · %2").arg(m_engine->RowNow()).arg(where);
}

// The engine stops at the current ringing time, and m_stopped is set before Finish so Finish sees
// it.
void CPracticeSession::Stop() {
    if (m_finished)
        return;
    m_engine->StopNow(NowMs());
    m_stopped = true;
    Finish();
}

void CPracticeSession::Finish() {
    if (m_finished)
        return;
    // Set first so that Stop, Tick and HandleKey do nothing from here on.
    m_finished = true;
    m_timer.stop();
    // The last blows and "Stand" ring out before the stream closes; nothing more is struck.
    if (m_player)
        QTimer::singleShot(kRingOutMs, this, [this] { m_player->Stop(); });
    const practice::Score score = practice::ScoreBlows(m_engine->Blows());
    std::string error;
    // At least one blow was struck rather than missed.
    const bool struck = score.all.blows > score.all.missed;
    // The report is written unless the practice was stopped with nothing struck, so a finished
    // touch with only misses still writes one.
    if (!m_report.empty() && (struck || !m_stopped) &&
        !practice::WriteBlowsCsv(m_report, m_engine->Blows(), error))
        m_reportError = QStringLiteral("The report was not written to %1: %2. Save the blows "
                                       "elsewhere with Save Blows…")
                            .arg(QString::fromStdString(m_report), QString::fromStdString(error));
    // A practice with no blow struck has no SD to plot: kept, it would read as perfect striking.
    if (!m_historyPath.empty() && struck) {
        practice::HistoryEntry entry =
            practice::MakeHistoryEntry(m_title.toStdString(), m_engine->Settings().stage,
                                       m_engine->Settings().bells, score.all);
        entry.stopped = m_stopped;
        // A history error is shown only when no report error is already shown, so the first error
        // stays.
        if (!practice::AppendHistory(m_historyPath, entry, error) && m_reportError.isEmpty())
            m_reportError = QStringLiteral("The practice history was not kept: %1")
                                .arg(QString::fromStdString(error));
    }
    // Sent after both files are written, so a listener can read ReportError.
    emit finished();
}

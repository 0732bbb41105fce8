#pragma once

#include "braid/animation/CallVoice.h"
#include "braid/pacing/FramePacing.h"
#include "platform/bells/BellPlayer.h"
#include "sound/StrikePacing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>

class CChildView;
class CRegistry;
class QWidget;

// The braid in motion. Once a frame of the screen it draws the changes the pace has earned into
// the view (or its full-screen window) and reveals their rows a few at a time; at the unlimited
// pace every empty turn of the loop draws one more change as well. While the bells sound, their
// clock sets the pace: the changes are drawn a little ahead of it and handed to the player as
// they are drawn, and each frame reveals the rows that bring every change to the bottom of the
// view as its first blow sounds. The lead and row counters and the rounds beep follow what is
// heard, not what is drawn ahead.
//
// The window it serves answers the chosen pace and does its own work around each change and
// frame through Hooks; the animator knows no toolbar or menu.
class CBraidAnimator : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<int()> speed;        // changes a second chosen; 0: unlimited
        std::function<void()> beforeFrame; // every frame, paused or not, before anything else
        std::function<void()> afterStep;   // after each change drawn outside full screen
        std::function<void()> frameShown;  // after each frame is revealed
    };
    // The counters of the change shown at the bottom of the braid.
    struct Counters {
        int lead = 0;
        long row = 0;
        std::int64_t touchRow = -1; // the row within the touch being rung; −1 without one
    };

    // `window` is the main window, whose screen gives the frame rate; `config` holds the sound
    // settings. The loop's clock starts here.
    CBraidAnimator(CChildView& view, QWidget& window, CRegistry& config, Hooks hooks);
    ~CBraidAnimator() override; // the cursor comes back if full screen is left this way

    // The loop's turn, around the window events: true when it should wait for them (a frame
    // at the latest) rather than draw on; the next frame's timer is armed either way.
    bool Waits();
    void IdleStep();            // one change into the shown surface, then the hooks' poll
    void OnFrame();             // one displayed frame, now
    void OnFrameAt(qint64 now); // one displayed frame at `now` (ns on the loop's clock)

    void ToggleFullScreen();
    void TogglePause(); // the frames stop at once; going on continues from the row showing
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsPaused() const { return m_bPaused; }
    quint64 ChangesDrawn() const { return m_nChanges; }
    const CFramePacing& Pacing() const { return m_pacing; }
    qint64 LoopNs() const { return m_clock.nsecsElapsed(); }

    // The bells. On: the braid starts again from rounds, so bells and picture begin together;
    // without `restart` (at start-up) only the setting is taken.
    void SetSound(bool on, bool restart = true);
    // New peal speed, gap or volume: the bells start again from rounds with them.
    void SoundSettingsChanged(double volume);
    bool IsSoundOn() const { return m_bSound; }
    // The conductor's voice in a touch: "Speak Calls" as read when made, then as the menu sets
    // it, so no row has to read the settings.
    void SetSpeakCalls(bool speak) { m_bSpeakCalls = speak; }
    double SoundPace() const; // changes a second of the peal at the braid's stage
    const platform::CBellPlayer& Bells() const { return m_bells; }
    const sound::CStrikePacing& StrikePacing() const { return m_strikePacing; }

    // What the lead and row fields show: while the bells sound, the change last heard; else the
    // change last drawn, which the frame that drew it starts to reveal.
    Counters ShownCounters() const;

signals:
    void FramePresented(qint64 rows);      // a frame was shown, the braid moved up `rows` rows
    void VoiceProblem(const QString& why); // once: the calls cannot be spoken, and why

private:
    // A change handed to the bells and not yet heard. In a touch, counters.touchRow says which
    // of its rows it is, so whatever hears it knows its place in the touch (its calls).
    struct DrawnRow {
        Counters counters; // the model's counters once it was drawn
        bool beep = false; // it brought rounds round: the beep sounds as it is heard
    };

    void ArmFrameTimer();        // the next frame at the screen's pace, unless paused
    void FollowPace(qint64 now); // takes up a new speed or zoom for the frame at `now`
    void EnterFullScreen();
    void LeaveFullScreen();
    void RestartSoundIfRebuilt(qint64 now); // a rebuilt braid strikes again from rounds
    void SoundRowDrawn();                   // the change just drawn, to the bells
    qint64 SoundFrame(qint64 now);          // rows to reveal by the bells' clock
    void HearRows();                        // the counters and beeps of the rows now heard
    void RebuildAtSize();                   // the braid again from rounds, same size

    CChildView& m_view;
    QWidget& m_window;
    CRegistry& m_config;
    Hooks m_hooks;

    bool m_bFullScreen = false; // the full-screen window shows the braid
    bool m_bPaused = false;     // nothing is advanced or drawn
    int m_nSavedWidth = 0;      // model size when full screen was entered, pixels
    int m_nSavedHeight = 0;     //
    quint64 m_nChanges = 0;     // idle steps that drew, since start
    QElapsedTimer m_clock;      // the loop's clock, for the frames and the pace
    CFramePacing m_pacing;      // rows to reveal at each frame
    int m_nPacedSpeed = -1;     // the speed and zoom the pacing was last given
    int m_nPacedZoom = -1;      //
    QTimer m_frameTimer;        // the next displayed frame
    qint64 m_nNextFrameNs = 0;  // m_clock time that frame is due

    platform::CBellPlayer m_bells;          // the strikes and their clock
    CCallVoice m_callVoice;                 // a touch's calls, said with its rows
    bool m_bSpeakCalls = true;              // "Speak Calls"
    sound::CStrikePacing m_strikePacing;    // rows to reveal from the bells' clock
    bool m_bSound = false;                  // the bells are on
    std::uint64_t m_nSoundRebuilds = ~0ull; // the braid's rebuild the bells started from
    qint64 m_nSoundRows = 0;                // rows handed to the bells since then
    int m_nSoundZoom = 1;                   // pixel rows of a change the bells pace
    std::deque<DrawnRow> m_drawnAhead;      // rows handed to the bells, not yet heard
    Counters m_heard;                       // the counters of the row heard last
};

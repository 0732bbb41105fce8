#include "braid/animation/BraidAnimator.h"

#include "braid/view/ChildView.h"
#include "platform/sound/Beep.h"
#include "platform/ui/Screen.h"
#include "shell/config/SoundSettings.h"
#include "shell/config/Switches.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

sound::StrikeTiming TimingFor(const SoundSettings& settings, int stage) {
    return sound::MakeStrikeTiming(settings.pealMinutes, settings.handstrokeGap, stage);
}

} // namespace

CBraidAnimator::CBraidAnimator(CChildView& view, QWidget& window, CRegistry& config, Hooks hooks)
    : m_view(view), m_window(window), m_config(config), m_hooks(std::move(hooks)),
      m_bSpeakCalls(SpeaksCalls(config)) {
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &CBraidAnimator::OnFrame);
    m_clock.start();
}

CBraidAnimator::~CBraidAnimator() {
    if (m_bFullScreen)
        platform::ShowCursor(true); // the cursor outlives the window
}

// Waits for the next event (a frame of the screen, at the latest) unless the pace is
// unlimited; then each turn that finds no event draws one more change, and the frames show
// what was drawn. A paused loop only waits, and so does one paced by the bells' clock.
bool CBraidAnimator::Waits() {
    ArmFrameTimer();
    return m_bPaused || m_bSound || m_hooks.speed() != 0;
}

// Frames are due at whole multiples of the screen's frame time, so a timer that counts in
// milliseconds still keeps the screen's rate on average; a frame missed is not made up.
void CBraidAnimator::ArmFrameTimer() {
    if (m_bPaused || m_frameTimer.isActive())
        return;
    if (QScreen* shown = m_window.screen())
        m_pacing.SetRefreshRate(shown->refreshRate());
    const qint64 now = m_clock.nsecsElapsed();
    m_nNextFrameNs = std::max(m_nNextFrameNs + m_pacing.FrameNs(), now);
    constexpr qint64 kNsPerMs = 1000000;
    m_frameTimer.start(static_cast<int>((m_nNextFrameNs - now + kNsPerMs - 1) / kNsPerMs));
}

void CBraidAnimator::OnFrame() {
    OnFrameAt(m_clock.nsecsElapsed());
}

// The frame that takes up a pace moves at it already: the first frame after the start shows
// the first rows instead of only setting the pace going.
void CBraidAnimator::FollowPace(qint64 now) {
    const int speed = m_hooks.speed();
    const int zoom = m_view.m_braid.Zoom();
    if (speed == m_nPacedSpeed && zoom == m_nPacedZoom)
        return;
    m_nPacedSpeed = speed;
    m_nPacedZoom = zoom;
    m_pacing.SetPaceForFrame(speed, zoom, now);
}

void CBraidAnimator::OnFrameAt(qint64 now) {
    m_hooks.beforeFrame();
    if (m_bPaused)
        return;
    FollowPace(now);
    const qint64 rows = m_bSound ? SoundFrame(now) : m_pacing.Frame(now);
    CFullScreenWindow& fullScreen = m_view.FullScreenWindow();
    const auto pending = [&] {
        return m_bFullScreen ? fullScreen.PendingRows() : m_view.PendingRows();
    };
    // Enough changes to cover the rows due. A step that draws nothing (no method, a surface too
    // small) ends the frame, so the loop never spins on it.
    for (qint64 before = pending(); rows != CFramePacing::kUnlimited && before < rows;) {
        IdleStep();
        const qint64 after = pending();
        if (after <= before)
            break;
        before = after;
    }
    const qint64 moved = m_bFullScreen ? fullScreen.Present(rows) : m_view.Present(rows);
    m_hooks.frameShown();
    emit FramePresented(moved);
}

// One change into the surface of the mode shown; the frames reveal it. Outside full screen the
// window's poll follows it, so zoom and highlight changes take effect from the next change.
void CBraidAnimator::IdleStep() {
    if (m_bPaused)
        return;
    ++m_nChanges;
    CBraid& braid = m_view.m_braid;
    if (m_bSound)
        RestartSoundIfRebuilt(m_clock.nsecsElapsed());
    braid.Step(m_bFullScreen ? m_view.FullScreenWindow().Surface() : m_view.Surface());
    SoundRowDrawn();
    if (!m_bFullScreen)
        m_hooks.afterStep();
}

void CBraidAnimator::ToggleFullScreen() {
    if (m_bFullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CBraidAnimator::TogglePause() {
    m_bPaused = !m_bPaused;
    if (m_bPaused) {
        m_pacing.Pause();
        m_frameTimer.stop();
    } else {
        m_pacing.Resume();
    }
    if (m_bSound && m_bPaused)
        m_bells.Pause(m_clock.nsecsElapsed()); // silent at once
    else if (m_bSound)
        m_bells.Resume(m_clock.nsecsElapsed()); // on the beat where it stopped
}

void CBraidAnimator::EnterFullScreen() {
    CBraid& braid = m_view.m_braid;
    m_bFullScreen = true;
    m_nSavedWidth = braid.Width();
    m_nSavedHeight = braid.Height();
    CFullScreenWindow& window = m_view.FullScreenWindow();
    window.setEnabled(true);
    // Full-screen state keeps it above the desktop's panels too; shown without showFullScreen(),
    // which would try to activate a window that takes no focus (and say so on stderr).
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    window.ShowAllDrawn(); // as it was left: nothing of a past run is still to be revealed
    window.show();
    window.raise();
    platform::ShowCursor(false);
    braid.Rebuild(platform::ScreenWidth(), platform::ScreenHeight());
}

void CBraidAnimator::LeaveFullScreen() {
    m_bFullScreen = false;
    CFullScreenWindow& window = m_view.FullScreenWindow();
    window.setEnabled(false);
    window.hide();
    m_view.FillWhite();
    platform::ShowCursor(true);
    m_view.m_braid.Rebuild(m_nSavedWidth, m_nSavedHeight);
}

void CBraidAnimator::RebuildAtSize() {
    CBraid& braid = m_view.m_braid;
    braid.Rebuild(braid.Width(), braid.Height());
}

void CBraidAnimator::SetSound(bool on, bool restart) {
    m_bSound = on;
    m_view.m_braid.DeferRoundsBeep(on); // beeped as the bells reach rounds, not as drawn ahead
    if (!restart)
        return;
    if (on) {
        RebuildAtSize();
        m_nSoundRebuilds = ~0ull;
    } else {
        m_bells.Stop();
        m_drawnAhead.clear();
        m_nPacedSpeed = -1; // the wall-clock pace counts afresh from the next frame
    }
}

void CBraidAnimator::SoundSettingsChanged(double volume) {
    m_bells.SetVolume(volume);
    m_nSoundRebuilds = ~0ull; // a new timing: the bells start again from rounds
    if (m_bSound)
        RebuildAtSize();
}

double CBraidAnimator::SoundPace() const {
    return sound::ChangesPerSecond(TimingFor(ReadSoundSettings(m_config), m_view.m_braid.Bells()));
}

void CBraidAnimator::RestartSoundIfRebuilt(qint64 now) {
    CBraid& braid = m_view.m_braid;
    if (!m_bSound || braid.Rebuilds() == m_nSoundRebuilds)
        return;
    m_nSoundRebuilds = braid.Rebuilds();
    const SoundSettings settings = ReadSoundSettings(m_config);
    const sound::StrikeTiming timing = TimingFor(settings, braid.Bells());
    if (m_bPaused)
        m_bells.Pause(now);
    m_bells.Start(timing, settings.volume / 100.0, now, platform::CBellPlayer::DefaultServer());
    m_nSoundZoom = std::max(braid.Zoom(), 1);
    m_strikePacing.Restart(timing, m_nSoundZoom);
    m_nSoundRows = 0;
    m_drawnAhead.clear();
    braid.TakeRoundsBeep(); // a rebuild starts in rounds and beeps for nothing
    SoundRowDrawn();        // rounds, as the rebuild left the bands
    m_heard = m_drawnAhead.front().counters;
}

void CBraidAnimator::SoundRowDrawn() {
    if (!m_bSound)
        return;
    CBraid& braid = m_view.m_braid;
    std::vector<int> row;
    row.reserve(braid.Table().size());
    for (int k = 0; k < braid.Bells() && k < static_cast<int>(braid.Table().size()); ++k)
        row.push_back(braid.Table()[static_cast<std::size_t>(k)].bell);
    m_bells.PushRow(row.data(), static_cast<int>(row.size()));
    ++m_nSoundRows;
    const std::string problem = m_callVoice.RowPushed(m_bells, braid.Touch(), braid.TouchRow(),
                                                      m_bells.RowsPushed() - 1, m_bSpeakCalls);
    if (!problem.empty())
        emit VoiceProblem(QString::fromStdString(problem));
    const CPlaceNotation& notation = braid.Notation();
    // In a touch the row handed on is row braid.TouchRow() of the touch: it travels with the
    // row until the row is heard.
    m_drawnAhead.push_back(
        {{notation.m_nLead, static_cast<long>(notation.m_nRow), braid.TouchRow()},
         braid.TakeRoundsBeep()});
}

// The changes the bells need are drawn first (each one handed to them as it is drawn); then
// the rows to reveal follow from what has been heard.
qint64 CBraidAnimator::SoundFrame(qint64 now) {
    RestartSoundIfRebuilt(now);
    const std::int64_t heard = m_bells.HeardSamples(now);
    for (const std::int64_t needed = m_strikePacing.RowsNeeded(heard); m_nSoundRows < needed;) {
        const qint64 before = m_nSoundRows;
        IdleStep();
        RestartSoundIfRebuilt(now);
        if (m_nSoundRows <= before)
            break; // nothing drawn (no method, or a rebuild): the next frame goes on
    }
    const qint64 rows = m_strikePacing.Frame(heard);
    HearRows();
    return rows;
}

// Row n since the restart (rounds is row 0) is whole at the bottom of the view as its first
// blow sounds: its counters are shown and its beep heard in that frame.
void CBraidAnimator::HearRows() {
    const qint64 heardRow = m_strikePacing.RevealedRows() / m_nSoundZoom;
    for (qint64 first = m_nSoundRows - static_cast<qint64>(m_drawnAhead.size());
         !m_drawnAhead.empty() && first <= heardRow; ++first) {
        const DrawnRow row = m_drawnAhead.front();
        m_drawnAhead.pop_front();
        m_heard = row.counters;
        if (row.beep)
            platform::Beep(CBraid::kRoundsBeepHz, CBraid::kRoundsBeepMs);
    }
}

CBraidAnimator::Counters CBraidAnimator::ShownCounters() const {
    const CBraid& braid = m_view.m_braid;
    if (m_bSound && braid.Rebuilds() == m_nSoundRebuilds)
        return m_heard;
    return {braid.Notation().m_nLead, static_cast<long>(braid.Notation().m_nRow), braid.TouchRow()};
}

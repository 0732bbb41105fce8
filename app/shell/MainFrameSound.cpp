// The bells: View > Sound (F4) and its settings, and the braid paced by the bells' clock.
// While the bells sound, the changes are drawn a little ahead of the clock and handed to the
// player as they are drawn, and each frame reveals the rows that bring every change to the
// bottom of the view as its first blow sounds.
#include "shell/MainFrame.h"

#include "braid/view/ChildView.h"
#include "shell/MyToolBar.h"
#include "shell/SoundDlg.h"
#include "shell/CommandIds.h"
#include "shell/config/SettingText.h"
#include "shell/config/SoundSettings.h"
#include "shell/config/Speed.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>

#include <vector>

namespace {

sound::StrikeTiming TimingFor(const SoundSettings& settings, int stage) {
    return sound::MakeStrikeTiming(settings.pealMinutes, settings.handstrokeGap, stage);
}

} // namespace

void CMainFrame::setupSound() {
    m_bSound = ReadSoundSettings(m_config).on;
    if (QAction* action = CommandAction(ids::ID_VIEW_SOUND))
        action->setChecked(m_bSound);
    ShowSoundPace();
}

// Turning the bells on starts the braid again from rounds, so the bells and the picture begin
// together on the first handstroke.
void CMainFrame::OnViewSound() {
    m_bSound = !m_bSound;
    m_config.Entry("Sound").SetText(IntText(m_bSound ? 1 : 0));
    if (QAction* action = CommandAction(ids::ID_VIEW_SOUND))
        action->setChecked(m_bSound);
    if (m_bSound) {
        CBraid& braid = m_wndView->m_braid;
        braid.Rebuild(braid.Width(), braid.Height());
        m_nSoundRebuilds = ~0ull;
    } else {
        m_bells.Stop();
        m_nPacedSpeed = -1; // the wall-clock pace counts afresh from the next frame
    }
    ShowSoundPace();
}

void CMainFrame::OnViewSoundSettings() {
    CSoundDlg dialog(this, ReadSoundSettings(m_config));
    if (dialog.exec() != QDialog::Accepted)
        return;
    WriteSoundSettings(m_config, dialog.Settings());
    m_bells.SetVolume(dialog.Settings().volume / 100.0);
    m_nSoundRebuilds = ~0ull; // a new timing: the bells start again from rounds
    if (m_bSound) {
        CBraid& braid = m_wndView->m_braid;
        braid.Rebuild(braid.Width(), braid.Height());
    }
    ShowSoundPace();
}

void CMainFrame::RestartSoundIfRebuilt(qint64 now) {
    CBraid& braid = m_wndView->m_braid;
    if (!m_bSound || braid.Rebuilds() == m_nSoundRebuilds)
        return;
    m_nSoundRebuilds = braid.Rebuilds();
    const SoundSettings settings = ReadSoundSettings(m_config);
    const sound::StrikeTiming timing = TimingFor(settings, braid.Bells());
    if (m_bPaused)
        m_bells.Pause(now);
    m_bells.Start(timing, settings.volume / 100.0, now, platform::CBellPlayer::DefaultServer());
    m_strikePacing.Restart(timing, braid.Zoom());
    m_nSoundRows = 0;
    SoundRowDrawn(); // rounds, as the rebuild left the bands
    ShowSoundPace();
}

void CMainFrame::SoundRowDrawn() {
    if (!m_bSound)
        return;
    const CBraid& braid = m_wndView->m_braid;
    std::vector<int> row;
    row.reserve(braid.Table().size());
    for (int k = 0; k < braid.Bells() && k < static_cast<int>(braid.Table().size()); ++k)
        row.push_back(braid.Table()[static_cast<std::size_t>(k)].bell);
    m_bells.PushRow(row.data(), static_cast<int>(row.size()));
    ++m_nSoundRows;
}

// The changes the bells need are drawn first (each one handed to them as it is drawn); then
// the rows to reveal follow from what has been heard.
qint64 CMainFrame::SoundFrame(qint64 now) {
    RestartSoundIfRebuilt(now);
    const std::int64_t heard = m_bells.HeardSamples(now);
    for (const std::int64_t needed = m_strikePacing.RowsNeeded(heard); m_nSoundRows < needed;) {
        const qint64 before = m_nSoundRows;
        IdleStep();
        RestartSoundIfRebuilt(now);
        if (m_nSoundRows <= before)
            break; // nothing drawn (no method, or a rebuild): the next frame goes on
    }
    NoteSilence();
    return m_strikePacing.Frame(heard);
}

// Said once while the bells are silent. The player finds a server that comes back by itself;
// once it plays again the note goes, so a later loss is told again.
void CMainFrame::NoteSilence() {
    static const QString note =
        QStringLiteral("No sound: no sound server answers, so the bells are silent.");
    const platform::CBellPlayer::State state = m_bells.CurrentState();
    if (state == platform::CBellPlayer::State::Playing && m_bSilenceNoted) {
        m_bSilenceNoted = false;
        if (statusBar()->currentMessage() == note)
            statusBar()->clearMessage();
        return;
    }
    if (m_bSilenceNoted || state != platform::CBellPlayer::State::Silent)
        return;
    m_bSilenceNoted = true;
    statusBar()->showMessage(note);
}

// While the bells sound, the Speed slider stands at the peal's pace and cannot be moved; its
// own value (and "Speed") are kept for when they stop.
void CMainFrame::ShowSoundPace() {
    const QSignalBlocker blocker(m_pSpeedSlider);
    if (!m_bSound) {
        m_pSpeedSlider->setEnabled(true);
        m_pSpeedSlider->setValue(SpeedPosition(m_pControlsBar->m_nSpeed));
        m_pSpeedLabel->setText(SpeedText(m_pControlsBar->m_nSpeed));
        return;
    }
    const CBraid& braid = m_wndView->m_braid;
    const double pace =
        sound::ChangesPerSecond(TimingFor(ReadSoundSettings(m_config), braid.Bells()));
    m_pSpeedSlider->setEnabled(false);
    m_pSpeedSlider->setValue(SpeedPosition(std::max(1, static_cast<int>(pace + 0.5))));
    m_pSpeedLabel->setText(QString::asprintf("%.2f/s", pace));
}

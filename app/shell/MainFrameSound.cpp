// The bells: View > Sound (F4) and its settings, the Speed controls while they sound, and the
// note of a silence. The bells' pace of the braid is CBraidAnimator's.
#include "shell/MainFrame.h"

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

void CMainFrame::setupSound() {
    m_animator->SetSound(ReadSoundSettings(m_config).on, false);
    if (QAction* action = CommandAction(ids::ID_VIEW_SOUND))
        action->setChecked(IsSoundOn());
    ShowSoundPace();
}

// Turning the bells on starts the braid again from rounds, so the bells and the picture begin
// together on the first handstroke.
void CMainFrame::OnViewSound() {
    m_animator->SetSound(!IsSoundOn());
    m_config.Entry("Sound").SetText(IntText(IsSoundOn() ? 1 : 0));
    if (QAction* action = CommandAction(ids::ID_VIEW_SOUND))
        action->setChecked(IsSoundOn());
    ShowSoundPace();
}

void CMainFrame::OnViewSoundSettings() {
    CSoundDlg dialog(this, ReadSoundSettings(m_config));
    if (dialog.exec() != QDialog::Accepted)
        return;
    WriteSoundSettings(m_config, dialog.Settings());
    m_animator->SoundSettingsChanged(dialog.Settings().volume / 100.0);
    ShowSoundPace();
}

// Said once while the bells are silent. The player finds a server that comes back by itself;
// once it plays again the note goes, so a later loss is told again.
void CMainFrame::NoteSilence() {
    static const QString note =
        QStringLiteral("No sound: no sound server answers, so the bells are silent.");
    const platform::CBellPlayer::State state = Bells().CurrentState();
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
    if (!IsSoundOn()) {
        m_pSpeedSlider->setEnabled(true);
        m_pSpeedSlider->setValue(SpeedPosition(m_pControlsBar->m_nSpeed));
        m_pSpeedLabel->setText(SpeedText(m_pControlsBar->m_nSpeed));
        return;
    }
    const double pace = m_animator->SoundPace();
    m_pSpeedSlider->setEnabled(false);
    m_pSpeedSlider->setValue(SpeedPosition(std::max(1, static_cast<int>(pace + 0.5))));
    m_pSpeedLabel->setText(QString::asprintf("%.2f/s", pace));
}

// The bells: View > Sound (F4) and its settings, the Speed controls while they sound, and the
// note of a silence. The bells' pace of the braid is CBraidAnimator's.
#include "shell/MainFrame.h"

#include "shell/CommandIds.h"
#include "shell/SoundDlg.h"
#include "shell/config/SettingText.h"
#include "shell/config/SoundSettings.h"
#include "shell/config/Switches.h"

#include <QAction>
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

// The setting is kept, and the voice told; the menu's check follows it.
void CMainFrame::OnViewSpeakCalls() {
    m_config.Entry(kSpeakCalls.name).SetText(IntText(IsSpeakingCalls() ? 0 : 1));
    m_animator->SetSpeakCalls(IsSpeakingCalls());
    if (QAction* action = CommandAction(ids::ID_VIEW_SPEAK_CALLS))
        action->setChecked(IsSpeakingCalls());
}

bool CMainFrame::IsSpeakingCalls() {
    return SpeaksCalls(m_config);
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

void CMainFrame::ShowSoundPace() {
    m_bars.ShowPace(IsSoundOn(), IsSoundOn() ? m_animator->SoundPace() : 0.0);
}

/*
 * Keeps each toolbar's settings in step with its controls: the constructor opens the Config key
 * for reading and writing and loads zoom, speed and bells, and each handler turns a control's
 * position into its setting, keeps it in a member and writes it back at once. Bells and the two
 * Show boxes also raise flags that the animation loop polls.
 */
#include "shell/MyToolBar.h"

#include "shell/BraidSizeControls.h"
#include "shell/config/BraidSize.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/SettingText.h"
#include "shell/config/Speed.h"

CMyToolBar::CMyToolBar(QWidget* parent) : QToolBar(parent) {
    m_config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                  platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
    m_nZoom = ReadZoom(m_config);
    m_nSpeed = ReadSpeed(m_config);
    m_nBells = ReadBells(m_config);
}

void CMyToolBar::OnHScroll(int position) {
    // The slider gives a position; what is kept and written is the converted zoom.
    m_nZoom = braidsize::ZoomAtPosition(position);
    m_config.Entry("Zoom").SetText(IntText(m_nZoom));
}

void CMyToolBar::OnBellsChanged(int value) {
    m_nBells = braidsize::BellsAtValue(value);
    m_config.Entry("Bells").SetText(IntText(m_nBells));
    m_bBellsChanged = true;
}

void CMyToolBar::OnSpeedMoved(int position) {
    m_nSpeed = SpeedAtPosition(position);
    m_config.Entry("Speed").SetText(IntText(m_nSpeed));
}

void CMyToolBar::OnShowTreble(bool checked) {
    m_config.Entry("Show Treble").SetText(IntText(checked ? 1 : 0));
    m_bTrebleChanged = true;
}

void CMyToolBar::OnShowTenor(bool checked) {
    m_config.Entry("Show Tenor").SetText(IntText(checked ? 1 : 0));
    m_bTenorChanged = true;
}

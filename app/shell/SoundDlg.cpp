/*
 * Builds the Sound Settings form from a copy of the given settings and hands back the edited
 * values. The constructor fills a spin box, a one-decimal spin box and a 0 to 100 slider, and
 * Settings starts from the kept copy, so fields the form does not show pass through unchanged. OK
 * and Cancel only close the dialog; reading the result is left to the caller.
 */
#include "shell/SoundDlg.h"

#include "sound/StrikeTiming.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSlider>
#include <QSpinBox>

CSoundDlg::CSoundDlg(QWidget* owner, const SoundSettings& settings)
    : QDialog(owner), m_settings(settings) {
    setWindowTitle(QStringLiteral("Sound Settings"));
    auto* form = new QFormLayout(this);

    m_pPealSpeed = new QSpinBox;
    m_pPealSpeed->setObjectName(QStringLiteral("pealSpeed"));
    m_pPealSpeed->setRange(sound::kLeastPealMinutes, sound::kMostPealMinutes);
    m_pPealSpeed->setSuffix(QStringLiteral(" minutes"));
    // setValue comes after setRange, so a stored value outside the range is clamped to its nearer
    // end.
    m_pPealSpeed->setValue(settings.pealMinutes);
    m_pPealSpeed->setToolTip(QStringLiteral("Minutes for 5,040 changes on the stage rung"));
    form->addRow(QStringLiteral("&Peal speed:"), m_pPealSpeed);

    m_pGap = new QDoubleSpinBox;
    m_pGap->setObjectName(QStringLiteral("handstrokeGap"));
    m_pGap->setDecimals(1);
    m_pGap->setSingleStep(0.1);
    // With one decimal place a value snaps to tenths: 0.27 shows and returns as 0.3.
    m_pGap->setRange(0, sound::kMostGap);
    m_pGap->setValue(settings.handstrokeGap);
    m_pGap->setToolTip(QStringLiteral("Blows of silence before each handstroke row"));
    form->addRow(QStringLiteral("&Handstroke gap (blows):"), m_pGap);

    m_pVolume = new QSlider(Qt::Horizontal);
    m_pVolume->setObjectName(QStringLiteral("volume"));
    m_pVolume->setRange(0, 100);
    m_pVolume->setValue(settings.volume);
    m_pVolume->setMinimumWidth(160);
    form->addRow(QStringLiteral("&Volume:"), m_pVolume);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SoundSettings CSoundDlg::Settings() const {
    SoundSettings settings = m_settings;
    settings.pealMinutes = m_pPealSpeed->value();
    settings.handstrokeGap = m_pGap->value();
    settings.volume = m_pVolume->value();
    return settings;
}

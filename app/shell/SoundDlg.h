#pragma once

#include "shell/config/SoundSettings.h"

#include <QDialog>

class QSlider;
class QDoubleSpinBox;
class QSpinBox;

// View > Sound Settings: the peal speed, the handstroke gap and the volume. It only edits the
// values; the main window reads them back and writes them to the store.
class CSoundDlg : public QDialog {
    Q_OBJECT

public:
    CSoundDlg(QWidget* owner, const SoundSettings& settings);

    SoundSettings Settings() const; // as shown now; `on` as given

private:
    SoundSettings m_settings;         // what it was opened with
    QSpinBox* m_pPealSpeed = nullptr; // minutes for 5,040 changes on the stage rung
    QDoubleSpinBox* m_pGap = nullptr; // handstroke gap, blows in tenths
    QSlider* m_pVolume = nullptr;     // percent
};

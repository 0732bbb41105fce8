#pragma once

// Method > Practice: which bell the ringer rings (a second for handbells) and whether the bells
// wait for them.

#include "shell/practice/PracticeSession.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

class CPracticeDlg : public QDialog {
    Q_OBJECT
public:
    CPracticeDlg(int stage, QWidget* parent = nullptr);
    PracticeRequest Request() const; // bells from 0

private:
    QSpinBox* m_first;
    QCheckBox* m_two;
    QSpinBox* m_second;
    QCheckBox* m_keepGoing;
};

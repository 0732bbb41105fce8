/*
 * Asks for the practice's bells and whether the bells wait for the ringer, and returns them as a
 * PracticeRequest; the caller fills in the method and stage.
 */
#include "shell/practice/PracticeDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

CPracticeDlg::CPracticeDlg(int stage, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PracticeDlg"));
    setWindowTitle(QStringLiteral("Practice"));
    const PracticeKeys keys = ReadPracticeKeys(); // named as set, not as they first were
    auto* form = new QFormLayout(this);
    m_first = new QSpinBox;
    m_first->setObjectName(QStringLiteral("practiceBell"));
    // The upper limit is at least 1, so the range stays valid even for a stage of 0.
    m_first->setRange(1, std::max(stage, 1));
    // The default is bell 2, limited to the stage; the spin box also holds any value inside its
    // range.
    m_first->setValue(std::min(2, stage));
    form->addRow(QStringLiteral("&Your bell (%1):").arg(KeyName(keys.first)), m_first);
    m_two = new QCheckBox(
        QStringLiteral("A &second bell, for handbells (%1):").arg(KeyName(keys.second)));
    m_two->setObjectName(QStringLiteral("practiceTwoBells"));
    m_second = new QSpinBox;
    m_second->setObjectName(QStringLiteral("practiceSecondBell"));
    m_second->setRange(1, std::max(stage, 1));
    m_second->setValue(std::min(3, stage));
    // The second bell is enabled only while its check box is ticked, through the connection below.
    m_second->setEnabled(false);
    connect(m_two, &QCheckBox::toggled, m_second, &QWidget::setEnabled);
    form->addRow(m_two, m_second);
    m_keepGoing = new QCheckBox(QStringLiteral("&Keep going: the bells never wait for you"));
    m_keepGoing->setObjectName(QStringLiteral("practiceKeepGoing"));
    form->addRow(m_keepGoing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PracticeRequest CPracticeDlg::Request() const {
    PracticeRequest request;
    request.bells.push_back(m_first->value() - 1);
    // A second bell equal to the first is dropped, so no bell appears twice: bells 2 and 3 ticked
    // give {1, 2}, while 2 and 2 give {1}.
    if (m_two->isChecked() && m_second->value() != m_first->value())
        request.bells.push_back(m_second->value() - 1);
    request.keepGoing = m_keepGoing->isChecked();
    return request;
}

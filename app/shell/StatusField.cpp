#include "shell/StatusField.h"

CStatusField::CStatusField(Qt::Alignment alignment) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(alignment | Qt::AlignVCenter);
}

void CStatusField::Write(const QString& text) {
    if (text == m_strText)
        return; // an unchanged label is not laid out and repainted again
    m_strText = text;
    setText(m_strText);
}

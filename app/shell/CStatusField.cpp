/*
 * A sunken, vertically centred field whose Write stores only changed text and has the pacer show
 * it.
 */
#include "CStatusField.h"

CStatusField::CStatusField(Qt::Alignment alignment) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(alignment | Qt::AlignVCenter);
}

void CStatusField::Write(const QString& text) {
    if (text == m_strText)
        return;
    m_strText = text;
    m_pacer.Present();
}

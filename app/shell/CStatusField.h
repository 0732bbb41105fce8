#pragma once

#include "CFramePacer.h"

#include <QLabel>

// A sunken field of the Info toolbar that the animation loop rewrites after every change. Its
// text is current at once; the screen shows it within a frame, with the braid.
class CStatusField : public QLabel {
public:
    explicit CStatusField(Qt::Alignment alignment);

    void Write(const QString& text);                  // the field's new text
    const QString& Text() const { return m_strText; } // the text last written

private:
    QString m_strText;                                          // the text last written
    CFramePacer m_pacer{*this, [this] { setText(m_strText); }}; // its showings
};

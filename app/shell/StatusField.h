#pragma once

#include <QLabel>

// A sunken field of the Info toolbar that the animation loop rewrites once a displayed frame,
// with the counters of the last change drawn.
class CStatusField : public QLabel {
public:
    explicit CStatusField(Qt::Alignment alignment);

    void Write(const QString& text);                  // the field's new text
    const QString& Text() const { return m_strText; } // the text last written

private:
    QString m_strText; // the text last written
};

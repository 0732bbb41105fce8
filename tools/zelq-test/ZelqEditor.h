#pragma once

// The editor of the Zelq text: line numbers in a margin, the bracket that matches the one at
// the cursor, and a mark where the interpreter stopped scanning.

#include <QPlainTextEdit>

class CZelqHighlighter;

class CZelqEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CZelqEditor(QWidget* parent = nullptr);

    // Marks the character at `position` (a QString index into the text) as the error's place;
    // −1 removes the mark.
    void SetErrorMark(int position);
    int ErrorMark() const { return m_nErrorMark; } // the marked position, −1 for none

    // Puts the cursor at `position` and shows it.
    void MoveCursorTo(int position);

    int LineNumberWidth() const;               // the margin's width for the current line count
    void PaintLineNumbers(QPaintEvent* event); // called by the margin

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);
    void UpdateMarks(); // the bracket pair and the error mark as extra selections

    QWidget* m_pMargin = nullptr;               // the line numbers; owned by Qt
    CZelqHighlighter* m_pHighlighter = nullptr; // colours the document; owned by Qt
    int m_nErrorMark = -1;                      // position of the error mark, −1 for none
};

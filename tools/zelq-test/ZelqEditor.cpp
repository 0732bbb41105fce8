/*
 * A plain-text editor with a line-number margin, a bracket-pair mark and an error mark. The margin
 * is a child widget that asks the editor for its width and its painting. The editor widens its
 * viewport margin as the block count grows, and scrolls or repaints the margin on each update
 * request. On every cursor move, and whenever the error mark is set, the extra selections are
 * rebuilt from scratch, bracket pair first, then the error mark. A syntax highlighter is attached
 * to the document at construction.
 */
#include "tools/zelq-test/ZelqEditor.h"

#include "tools/zelq-test/ZelqHighlighter.h"
#include "tools/zelq-test/core/ZelqSyntax.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace {

// The margin beside the text; the editor paints it.
class CLineNumberMargin : public QWidget {
public:
    // Parented to the editor, so Qt deletes it along with the editor.
    explicit CLineNumberMargin(CZelqEditor* editor) : QWidget(editor), m_pEditor(editor) {}
    QSize sizeHint() const override { return {m_pEditor->LineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_pEditor->PaintLineNumbers(event); }

private:
    CZelqEditor* m_pEditor; // the editor whose lines are numbered
};

} // namespace

CZelqEditor::CZelqEditor(QWidget* parent)
    : QPlainTextEdit(parent), m_pMargin(new CLineNumberMargin(this)),
      m_pHighlighter(new CZelqHighlighter(document())) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab stop is four space widths of the fixed-pitch font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CZelqEditor::UpdateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CZelqEditor::UpdateMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CZelqEditor::UpdateMarks);
    // Sets the first margin before any blockCountChanged has fired.
    UpdateMarginWidth();
}

int CZelqEditor::LineNumberWidth() const {
    int digits = 1;
    // Counts the decimal digits of the line count, with a floor of one line: 1234 lines give 4
    // digits. The width is 8 pixels plus max(digits, 2) widths of '9', so fewer than 100 lines
    // still reserve two digits.
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 2);
}

void CZelqEditor::UpdateMarginWidth() {
    setViewportMargins(LineNumberWidth(), 0, 0, 0);
}

void CZelqEditor::UpdateMargin(const QRect& rect, int dy) {
    // A scroll moves the margin's pixels along with the text. Otherwise only the band the viewport
    // asked to repaint is redrawn.
    if (dy != 0)
        m_pMargin->scroll(0, dy);
    else
        m_pMargin->update(0, rect.y(), m_pMargin->width(), rect.height());
    // When the whole viewport is being updated, the margin width is recomputed as well.
    if (rect.contains(viewport()->rect()))
        UpdateMarginWidth();
}

void CZelqEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin fills the strip the viewport margin leaves at the left of the contents rectangle,
    // full height.
    m_pMargin->setGeometry(QRect(area.left(), area.top(), LineNumberWidth(), area.height()));
}

void CZelqEditor::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(m_pMargin);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // Walks blocks from the first visible one, adding each block's height to top, and stops once
    // top passes the bottom of the area to repaint. Numbers are 1-based and right-aligned 4 pixels
    // inside the margin's edge.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(0, top, m_pMargin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top += height;
    }
}

void CZelqEditor::SetErrorMark(int position) {
    m_nErrorMark = position;
    UpdateMarks();
}

void CZelqEditor::MoveCursorTo(int position) {
    QTextCursor cursor = textCursor();
    // characterCount includes the final paragraph separator, so characterCount()-1 is the end of
    // the text. A position of -5 becomes 0, and one past the end becomes the end.
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
    setFocus();
}

void CZelqEditor::UpdateMarks() {
    QList<QTextEdit::ExtraSelection> marks;
    const auto mark = [&](int position, const QTextCharFormat& format) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(position);
        selection.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        selection.format = format;
        marks << selection;
    };

    // The bracket at the cursor, else the one just before it, with its partner.
    const QString text = toPlainText();
    // Characters outside Latin-1 still take one byte each, so later indices do not shift.
    const std::string bytes = text.toLatin1().toStdString(); // one byte per QChar: same indices
    const int at = textCursor().position();
    // The character at the cursor is tried first, then the one before it. The loop stops at the
    // first bracket that has a partner, so at most one pair is marked.
    for (int position : {at, at - 1}) {
        const int partner = zelqtest::MatchingBracket(bytes, position);
        if (partner >= 0) {
            QTextCharFormat pair;
            pair.setBackground(QColor(0xB4, 0xEE, 0xB4));
            pair.setFontWeight(QFont::Bold);
            mark(position, pair);
            mark(partner, pair);
            break;
        }
    }

    if (m_nErrorMark >= 0) {
        QTextCharFormat error;
        error.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        error.setUnderlineColor(Qt::red);
        error.setBackground(QColor(0xFF, 0xD0, 0xD0));
        // At the end of the text there is no character: mark the last one.
        const int last = std::max(0, static_cast<int>(text.size()) - 1);
        // An error at or past the end is drawn on the last character: a mark at 50 in a
        // 40-character text lands on index 39.
        mark(std::min(m_nErrorMark, last), error);
    }
    setExtraSelections(marks);
}

/*
 * A syntax highlighter that colours each line by the syntax class ZelqSyntax gives each of its
 * bytes. The constructor fills one format per class. Each highlightBlock unpacks the state the
 * previous line left, classifies the line, formats runs of equal classes and stores the updated
 * state. That stored state lets constructs that span lines carry over to the next one.
 */
#include "tools/zelq-test/ZelqHighlighter.h"

#include "tools/zelq-test/core/ZelqSyntax.h"

#include <string>

using zelqtest::Syntax;

CZelqHighlighter::CZelqHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    const auto format = [this](Syntax syntax, QColor colour, bool bold = false,
                               bool italic = false) {
        // Only the classes named below get a colour. Plain keeps a default format, and
        // highlightBlock never applies it.
        QTextCharFormat& f = m_formats[static_cast<int>(syntax)];
        f.setForeground(colour);
        if (bold)
            f.setFontWeight(QFont::Bold);
        f.setFontItalic(italic);
    };
    format(Syntax::Header, QColor(0x80, 0x00, 0x80), true);
    format(Syntax::Command, QColor(0x00, 0x00, 0xC0), true);
    format(Syntax::Notation, QColor(0x00, 0x70, 0x00));
    format(Syntax::Expression, QColor(0x90, 0x50, 0x00));
    format(Syntax::Number, QColor(0xC0, 0x00, 0x00));
    format(Syntax::Variable, QColor(0x00, 0x80, 0x80), true);
    format(Syntax::Comment, QColor(0x70, 0x70, 0x70), false, true);
}

void CZelqHighlighter::highlightBlock(const QString& text) {
    zelqtest::LineState state = zelqtest::LineState::Unpack(previousBlockState());
    const std::string line = text.toLatin1().toStdString(); // one byte per QChar: same indices
    const std::vector<Syntax> syntax = zelqtest::ClassifyLine(line, state);
    // Groups runs of equal classes. Classes [Header, Header, Plain, Comment] give one setFormat
    // over bytes 0–1 and one over byte 3, and the Plain byte is left alone.
    for (std::size_t i = 0; i < syntax.size();) {
        std::size_t end = i;
        while (end < syntax.size() && syntax[end] == syntax[i])
            ++end;
        if (syntax[i] != Syntax::Plain) {
            setFormat(static_cast<int>(i), static_cast<int>(end - i),
                      m_formats[static_cast<int>(syntax[i])]);
        }
        i = end;
    }
    // Qt re-highlights the following line when this stored state changes.
    setCurrentBlockState(state.Pack());
}

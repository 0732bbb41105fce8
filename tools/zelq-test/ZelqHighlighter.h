#pragma once

// Colours a Zelq text by the rules of ZelqSyntax: header, commands, quoted notation,
// expressions, numbers, variables and comments each in their own format.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

class CZelqHighlighter : public QSyntaxHighlighter {
public:
    explicit CZelqHighlighter(QTextDocument* document);

    // The format of a syntax class (index: zelqtest::Syntax).
    const QTextCharFormat& Format(int syntax) const { return m_formats[syntax]; }

protected:
    void highlightBlock(const QString& text) override;

private:
    std::array<QTextCharFormat, 8> m_formats; // one per zelqtest::Syntax value
};

/*
 * Reads a touch file's text into a TouchText without importing or ringing anything. Reader lexes
 * on demand with one lexeme of lookahead in m_next, and parses by recursive descent. Read takes
 * statements until the text ends; Statement handles a setting, import, title, prove or definition.
 * Sequence joins Terms by commas, Term puts an optional repeat count before a Piece, and Piece is
 * a name, a block or a bracketed Sequence. Open brackets counted in m_depth make Lex skip line
 * breaks. Fail keeps the first failure, and each parse method then returns false up the stack.
 */
#include "touch/TouchText.h"

#include <cctype>
#include <cstdio>

namespace touch {

namespace {

enum class Token { Name, Number, String, Block, Equals, Comma, Open, Close, End, Bad };

struct Lexeme {
    Token token = Token::End;
    Position at;
    std::string text;           // Name, String (without quotes), Block (without & or +)
    std::int64_t number = 0;    // Number; capped just above every limit
    bool palindrome = false;    // Block
    bool endsStatement = false; // End: a line break or ";" (false: the end of the text)
};

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}
// A block ends at the first character not listed here, so "&x.14.x," stops before the comma.
bool IsBlockChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ||
           std::isupper(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'x';
}

// How a byte is named in a message: "%" or "\x01".
std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Only printable ASCII other than the space is shown as itself; any other byte is shown as two
    // hex digits.
    if (byte >= 0x21 && byte < 0x7f)
        return std::string(1, c);
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    return hex;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<TouchText> Read(TextError& error);

private:
    // Lexing.
    char At(std::size_t offset = 0) const {
        // Past the end At gives '\0', which no lexing test accepts, so lookahead never reads
        // outside the text.
        return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : '\0';
    }
    void Skip(std::size_t count = 1) {
        // Moving only through Skip keeps m_where's line and column in step with m_pos; a newline
        // starts the next line at column 1.
        for (; count > 0 && m_pos < m_text.size(); --count, ++m_pos) {
            if (m_text[m_pos] == '\n') {
                ++m_where.line;
                m_where.column = 1;
            } else {
                ++m_where.column;
            }
        }
    }
    Lexeme Lex();
    const Lexeme& Peek();
    Lexeme Take();

    // Parsing.
    bool Fail(Position at, std::string message) {
        if (!m_failed) {
            m_failed = true;
            m_error = {at, std::move(message)};
        }
        return false;
    }
    bool Statement(TouchText& touch);
    bool Setting(TouchText& touch, const Lexeme& number);
    bool EndOfStatement();
    bool Sequence(Expression& out);
    bool Term(Expression& out);
    bool Piece(Expression& out);

    std::string_view m_text;
    std::size_t m_pos = 0;
    Position m_where;
    Position m_afterLast; // just after the last lexeme read
    std::optional<Lexeme> m_next;
    int m_depth = 0; // brackets open: line breaks inside them join lines
    bool m_failed = false;
    TextError m_error;
};

Lexeme Reader::Lex() {
    while (true) {
        const char c = At();
        // A line break is whitespace only inside brackets; outside them it ends the statement
        // below. A "//" comment stops before its newline, so it still ends its line.
        if (c == ' ' || c == '\t' || c == '\r' || (c == '\n' && m_depth > 0)) {
            Skip();
        } else if (c == '/' && At(1) == '/') {
            while (m_pos < m_text.size() && At() != '\n')
                Skip();
        } else {
            break;
        }
    }
    Lexeme lexeme;
    lexeme.at = m_where;
    if (m_pos >= m_text.size()) {
        // A bracket left open is missed where the last piece ended, not lines further on.
        if (m_depth > 0)
            lexeme.at = m_afterLast;
        lexeme.token = Token::End;
        return lexeme;
    }
    const char c = At();
    // endsStatement tells a line break or ';' from the end of the text, which is the End that Read
    // stops at.
    if (c == '\n' || c == ';') {
        Skip();
        lexeme.token = Token::End;
        lexeme.endsStatement = true;
        return lexeme;
    }
    if (IsNameStart(c)) {
        lexeme.token = Token::Name;
        while (IsNameChar(At()) && m_pos < m_text.size()) {
            lexeme.text += At();
            Skip();
        }
        return lexeme;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        lexeme.token = Token::Number;
        while (std::isdigit(static_cast<unsigned char>(At())) && m_pos < m_text.size()) {
            // Capping at kMaxRows * 10 keeps the value above every number limit and far from
            // overflow: "99999999" reads as 40000000 and is then refused by whichever limit
            // applies.
            lexeme.number =
                std::min<std::int64_t>(lexeme.number * 10 + (At() - '0'), kMaxRows * 10);
            Skip();
        }
        return lexeme;
    }
    if (c == '"') {
        Skip();
        lexeme.token = Token::String;
        while (m_pos < m_text.size() && At() != '"' && At() != '\n') {
            lexeme.text += At();
            Skip();
        }
        // A string may not cross a line: a newline or the end of the text before the closing quote
        // makes a Bad lexeme placed where the string stopped.
        if (At() != '"') {
            lexeme.token = Token::Bad;
            lexeme.at = m_where;
            lexeme.text = "the closing quote is missing";
            return lexeme;
        }
        Skip();
        return lexeme;
    }
    if (c == '&' || c == '+') {
        Skip();
        lexeme.token = Token::Block;
        // The text keeps neither sign, and is empty when no block character follows.
        lexeme.palindrome = c == '&';
        while (m_pos < m_text.size() && IsBlockChar(At())) {
            lexeme.text += At();
            Skip();
        }
        return lexeme;
    }
    // Every other character is one lexeme; one not listed becomes Bad, whose message the parser
    // reports where the token is met.
    Skip();
    switch (c) {
    case '=':
        lexeme.token = Token::Equals;
        return lexeme;
    case ',':
        lexeme.token = Token::Comma;
        return lexeme;
    case '(':
        lexeme.token = Token::Open;
        return lexeme;
    case ')':
        lexeme.token = Token::Close;
        return lexeme;
    default:
        lexeme.token = Token::Bad;
        lexeme.text = "\"" + Shown(c) + "\" is not understood here";
        return lexeme;
    }
}

const Lexeme& Reader::Peek() {
    if (!m_next) {
        m_next = Lex();
        // m_where now stands just after the lexeme just lexed, which Lex reports for an End met
        // with a bracket still open.
        m_afterLast = m_where;
    }
    return *m_next;
}

Lexeme Reader::Take() {
    Lexeme lexeme = Peek();
    m_next.reset();
    return lexeme;
}

std::optional<TouchText> Reader::Read(TextError& error) {
    TouchText touch;
    while (!m_failed) {
        const Lexeme& next = Peek();
        // Only the end of the text stops the loop; blank lines and a lone ';' are empty statements
        // that Statement accepts.
        if (next.token == Token::End && !next.endsStatement)
            break;
        if (!Statement(touch))
            break;
    }
    if (m_failed) {
        error = m_error;
        return std::nullopt;
    }
    return touch;
}

bool Reader::EndOfStatement() {
    const Lexeme next = Take();
    if (next.token == Token::Bad)
        return Fail(next.at, next.text);
    if (next.token != Token::End)
        return Fail(next.at, "the statement should end here");
    return true;
}

bool Reader::Setting(TouchText& touch, const Lexeme& number) {
    const Lexeme word = Take();
    if (word.token != Token::Name ||
        (word.text != "bells" && word.text != "extents" && word.text != "rows"))
        return Fail(word.at, "\"bells\", \"extents\" or \"rows\" expected");
    // bells and rows may each be given once; bells must be 3 to 33 and rows 1 to kMaxRows.
    if (word.text == "bells") {
        if (touch.stage != 0)
            return Fail(number.at, "the number of bells is given twice");
        if (number.number < 3 || number.number > 33)
            return Fail(number.at, "a touch is rung on 3 to 33 bells");
        touch.stage = static_cast<int>(number.number);
        touch.stageAt = number.at;
    } else if (word.text == "extents") {
        if (number.number < 1 || number.number > kMaxExtents)
            return Fail(number.at, "extents are from 1 to " + std::to_string(kMaxExtents));
        touch.extents = static_cast<int>(number.number);
    } else {
        if (touch.rows)
            return Fail(number.at, "the number of rows is given twice");
        if (number.number < 1 || number.number > kMaxRows)
            return Fail(number.at, "rows are from 1 to " + std::to_string(kMaxRows));
        touch.rows = number.number;
        touch.rowsAt = number.at;
    }
    return EndOfStatement();
}

bool Reader::Statement(TouchText& touch) {
    const Lexeme first = Take();
    switch (first.token) {
    case Token::End:
        return true; // an empty statement
    case Token::Bad:
        return Fail(first.at, first.text);
    case Token::Number:
        return Setting(touch, first);
    case Token::Name:
        break;
    default:
        return Fail(first.at, "a statement starts with a name, a number, import, title or prove");
    }
    // import, title and prove are matched on the name lexeme before any "=", so none of them can
    // be defined as a name.
    if (first.text == "import") {
        const Lexeme name = Take();
        if (name.token == Token::Bad)
            return Fail(name.at, name.text);
        if (name.token != Token::String)
            return Fail(name.at, "the method's name in quotes expected");
        if (touch.import)
            return Fail(first.at, "only one method can be imported");
        if (name.text.empty())
            return Fail(name.at, "the method's name is empty");
        touch.import = name.text;
        touch.importAt = name.at;
        return EndOfStatement();
    }
    if (first.text == "title") {
        const Lexeme title = Take();
        if (title.token == Token::Bad)
            return Fail(title.at, title.text);
        if (title.token != Token::String)
            return Fail(title.at, "the title in quotes expected");
        if (touch.title)
            return Fail(first.at, "the title is given twice");
        touch.title = title.text;
        return EndOfStatement();
    }
    if (first.text == "prove") {
        if (touch.prove)
            return Fail(first.at, "only one touch can be proved");
        Expression expression;
        if (!Sequence(expression))
            return false;
        touch.prove = std::move(expression);
        touch.proveAt = first.at;
        return EndOfStatement();
    }
    const Lexeme equals = Take();
    if (equals.token != Token::Equals)
        return Fail(equals.at, "\"=\" expected");
    // Names are compared exactly, so "a" and "A" differ; a repeated name is refused at its second
    // definition.
    for (const Definition& definition : touch.definitions)
        if (definition.name == first.text)
            return Fail(first.at, "\"" + first.text + "\" is defined twice");
    // The definition is placed at its name, which the loop check and an unstated prove use for
    // their places.
    Definition definition{first.text, {}, first.at};
    if (!Sequence(definition.expression))
        return false;
    touch.definitions.push_back(std::move(definition));
    return EndOfStatement();
}

bool Reader::Sequence(Expression& out) {
    out.kind = Expression::Kind::Sequence;
    // The sequence is placed at its first lexeme; it holds at least one term, and each comma must
    // be followed by another term.
    out.at = Peek().at;
    while (true) {
        Expression term;
        if (!Term(term))
            return false;
        out.children.push_back(std::move(term));
        if (Peek().token != Token::Comma)
            return true;
        Take();
    }
}

bool Reader::Term(Expression& out) {
    // "3p" and "3 p" both lex as Number 3 then Name p, since a number stops at the first
    // non-digit; the repeated piece becomes the only child.
    if (Peek().token != Token::Number)
        return Piece(out);
    const Lexeme number = Take();
    if (number.number < 1 || number.number > kMaxRepeat)
        return Fail(number.at, "a piece is repeated 1 to " + std::to_string(kMaxRepeat) + " times");
    out.kind = Expression::Kind::Repeat;
    out.at = number.at;
    out.count = static_cast<int>(number.number);
    out.children.emplace_back();
    return Piece(out.children.back());
}

bool Reader::Piece(Expression& out) {
    const Lexeme piece = Take();
    out.at = piece.at;
    switch (piece.token) {
    case Token::Name:
        out.kind = Expression::Kind::Name;
        out.text = piece.text;
        return true;
    case Token::Block:
        out.kind = Expression::Kind::Block;
        out.text = piece.text;
        out.palindrome = piece.palindrome;
        return true;
    case Token::Open: {
        // The limit keeps Sequence, Term and Piece from recursing more than kMaxNesting brackets
        // deep.
        if (m_depth == kMaxNesting)
            return Fail(piece.at, "brackets are nested too deeply");
        ++m_depth;
        m_next.reset(); // read what follows with line breaks joined
        const bool read = Sequence(out);
        if (!read)
            return false;
        // The ")" is taken while m_depth still counts this bracket, as the Peek in Sequence
        // already lexed it with line breaks joined.
        const Lexeme close = Take();
        --m_depth;
        if (close.token != Token::Close)
            return Fail(close.at, close.token == Token::Bad ? close.text : "\")\" expected");
        return true;
    }
    case Token::Bad:
        return Fail(piece.at, piece.text);
    default:
        return Fail(piece.at, "a name, a block of changes or \"(\" expected");
    }
}

} // namespace

std::optional<TouchText> ReadTouchText(std::string_view text, TextError& error) {
    // Editors on some systems begin a UTF-8 file with a byte-order mark: no part of the touch.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return Reader(text).Read(error);
}

} // namespace touch

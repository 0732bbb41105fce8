/*
 * Colours a method text line by line. ClassifyLine gives each byte a Syntax kind and updates a
 * LineState that carries open comments, headers, quoted notation and loop bounds over into the
 * next line. LineState packs into one int, and Unpack restores it before the following line is
 * classified. Numbers, including the 0x hexadecimal form, are marked by MarkNumber in every mode
 * that has them. MatchingBracket finds a bracket's partner by counting brackets of its own kind
 * only, without regard to the kinds ClassifyLine assigns.
 */
#include "tools/zelq-test/core/ZelqSyntax.h"

#include <algorithm>
#include <cctype>

namespace zelqtest {

namespace {

constexpr int kFieldMask = 0x3FF; // ten bits for each count in the packed state

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsVariable(char c) {
    switch (c) {
    case 'N':
    case 'n':
    case 'I':
    case 'i':
    case 'J':
    case 'j':
    case 'K':
    case 'k':
        return true;
    default:
        return false;
    }
}

// The characters that start or continue a command between commands.
bool IsCommandChar(char c) {
    switch (c) {
    case '!':
    case '%':
    case '\\':
    case '/':
    case '.':
    case ';':
    case '(':
    case ')':
    case ',':
        return true;
    default:
        return false;
    }
}

// A number runs over its digits, and over hexadecimal digits after "0x".
std::size_t NumberEnd(std::string_view line, std::size_t i) {
    std::size_t end = i;
    if (line.substr(i, 2) == "0x" || line.substr(i, 2) == "0X") {
        end = i + 2;
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
        // At least one hex digit must follow "0x": "0x1Fz" ends before the z.
        if (end > i + 2)
            return end;
        end = i; // "0x" alone is the number 0 and the operator-less x
    }
    while (end < line.size() && IsDigit(line[end]))
        ++end;
    return end;
}

// Numbers and variables stand out inside an expression; the rest of it is `rest`.
Syntax ExpressionPart(char c, Syntax rest) {
    if (IsDigit(c))
        return Syntax::Number;
    if (IsVariable(c))
        return Syntax::Variable;
    return rest;
}

// Marks the number at i (with its hexadecimal form) and returns where it ends.
std::size_t MarkNumber(std::string_view line, std::size_t i, std::vector<Syntax>& out) {
    // Callers pass only a digit at i, so end is past i. The classifying loop continues without its
    // own step, so it still always advances.
    const std::size_t end = NumberEnd(line, i);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(i),
              out.begin() + static_cast<std::ptrdiff_t>(end), Syntax::Number);
    return end;
}

} // namespace

// Bits 0–2 hold the mode, 3–12 the comment depth, 13–22 the bracket depth and 23–24 the comma
// count. Each count is capped to fit its field, so the result is never negative, and a depth above
// 1023 comes back as 1023.
int LineState::Pack() const {
    return static_cast<int>(mode) | (std::min(commentDepth, kFieldMask) << 3) |
           (std::min(depth, kFieldMask) << 13) | (std::min(commas, 3) << 23);
}

LineState LineState::Unpack(int packed) {
    // A negative value gives the default state.
    if (packed < 0)
        return {};
    LineState state;
    // A mode field above kLoopBounds reads as kLoopBounds.
    state.mode = static_cast<Mode>(std::min(packed & 7, static_cast<int>(kLoopBounds)));
    state.commentDepth = (packed >> 3) & kFieldMask;
    state.depth = (packed >> 13) & kFieldMask;
    state.commas = (packed >> 23) & 3;
    return state;
}

std::vector<Syntax> ClassifyLine(std::string_view line, LineState& state) {
    // Every byte starts Plain and changes only where a case assigns here or calls MarkNumber.
    std::vector<Syntax> out(line.size(), Syntax::Plain);
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        Syntax& here = out[i];
        // A comment stands between commands (and between a loop's bounds); inside one only
        // its braces count.
        if (state.commentDepth > 0) {
            here = Syntax::Comment;
            // Braces nest: "{a{b}c}" ends only at its last brace, and an unfinished depth carries
            // on to later lines.
            if (c == '{')
                ++state.commentDepth;
            else if (c == '}')
                --state.commentDepth;
            ++i;
            continue;
        }
        switch (state.mode) {
        case LineState::kCommands:
            if (c == '{') {
                here = Syntax::Comment;
                state.commentDepth = 1;
            } else if (c == '\'') {
                here = Syntax::Notation;
                state.mode = LineState::kQuote;
            } else if (c == '@') {
                here = Syntax::Header;
                state.mode = LineState::kHeader;
                // depth counts the header's parentheses from zero.
                state.depth = 0;
            } else if (c == '!') {
                here = Syntax::Command;
                state.mode = LineState::kLoopBounds;
                state.depth = 0;
                state.commas = 0;
            } else if (IsCommandChar(c)) {
                here = Syntax::Command;
            }
            break;
        case LineState::kHeader:
            if (c == '"') {
                here = Syntax::Header;
                state.mode = LineState::kHeaderName;
            } else if (IsDigit(c)) {
                i = MarkNumber(line, i, out);
                continue;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                here = Syntax::Plain;
            } else {
                here = Syntax::Header;
                if (c == '(') {
                    ++state.depth;
                } else if (c == ')' && --state.depth <= 0) {
                    state.mode = LineState::kCommands;
                    state.depth = 0;
                }
            }
            break;
        case LineState::kHeaderName:
            here = Syntax::Header;
            if (c == '"')
                state.mode = LineState::kHeader;
            break;
        case LineState::kQuote:
            here = Syntax::Notation;
            if (c == '\'') {
                state.mode = LineState::kCommands;
            } else if (c == '[' || c == '{') {
                // The opening bracket and, later, its closer are marked Expression; the quote
                // resumes after the closer.
                here = Syntax::Expression;
                state.mode = c == '[' ? LineState::kQuoteSquare : LineState::kQuoteBrace;
            }
            break;
        case LineState::kQuoteSquare:
        case LineState::kQuoteBrace: {
            // The expression ends at the first closing bracket of its kind: they do not nest.
            const char close = state.mode == LineState::kQuoteSquare ? ']' : '}';
            if (c == close) {
                here = Syntax::Expression;
                state.mode = LineState::kQuote;
            } else if (IsDigit(c)) {
                i = MarkNumber(line, i, out);
                continue;
            } else {
                here = ExpressionPart(c, Syntax::Expression);
            }
            break;
        }
        case LineState::kLoopBounds:
            if (c == '{') {
                here = Syntax::Comment;
                state.commentDepth = 1;
            } else if (c == '(') {
                // Only the outer parentheses and the commas at their level are Command; inner
                // parentheses belong to the bound expressions. In "!(1,(n),2," the "(n)" is
                // Expression, and the third comma at depth 1 returns to commands.
                here = state.depth == 0 ? Syntax::Command : Syntax::Expression;
                ++state.depth;
            } else if (c == ')') {
                here = state.depth <= 1 ? Syntax::Command : Syntax::Expression;
                if (--state.depth <= 0) // "!(1,2)" closes without a body
                    state.mode = LineState::kCommands;
            } else if (c == ',' && state.depth == 1) {
                here = Syntax::Command;
                if (++state.commas == 3) // the body follows: commands again
                    state.mode = LineState::kCommands;
            } else if (IsDigit(c)) {
                i = MarkNumber(line, i, out);
                continue;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                here = ExpressionPart(c, Syntax::Expression);
            }
            break;
        }
        ++i;
    }
    return out;
}

int MatchingBracket(std::string_view text, int pos) {
    // Only brackets of the same kind are counted, so other kinds, comments and quotes make no
    // difference. In "(a(b))" position 0 matches 5, and 5 matches 0.
    static constexpr std::string_view kOpen = "([{";
    static constexpr std::string_view kClose = ")]}";
    // Returns -1 when pos is outside the text, is not a bracket, or has no partner.
    if (pos < 0 || pos >= static_cast<int>(text.size()))
        return -1;
    const char c = text[static_cast<std::size_t>(pos)];
    const std::size_t open = kOpen.find(c);
    const std::size_t close = kClose.find(c);
    if (open == std::string_view::npos && close == std::string_view::npos)
        return -1;
    const bool forward = open != std::string_view::npos;
    const std::size_t kind = forward ? open : close;
    const char same = forward ? kOpen[kind] : kClose[kind];
    const char partner = forward ? kClose[kind] : kOpen[kind];
    int depth = 0;
    // Scans forward from an opener and backward from a closer. The starting bracket itself raises
    // depth to 1, so the partner is found when depth falls back to 0.
    for (int k = pos; k >= 0 && k < static_cast<int>(text.size()); k += forward ? 1 : -1) {
        const char at = text[static_cast<std::size_t>(k)];
        if (at == same) {
            ++depth;
        } else if (at == partner && --depth == 0) {
            return k;
        }
    }
    return -1;
}

} // namespace zelqtest

#pragma once

// The Zelq text as an editor colours it, one line at a time: what each character is, and the
// state that carries from one line to the next (comments, quotes, headers and loop bounds may
// all span lines). Also the bracket that matches a bracket.
//
//   LineState state;                                         // start of the text
//   ClassifyLine("@(\"Bob\", 4, ~, 2) 'x1[n]'", state)
//   → @ ( " B o b " header, 4 and 2 numbers, ' x 1 notation, [ n ] expression with n a variable

#include <cstdint>
#include <string_view>
#include <vector>

namespace zelqtest {

// What a character of the text is.
enum class Syntax : std::uint8_t {
    Plain,      // blanks, and anything the language does not know
    Header,     // the header command: "@(", its name, "~", "|", commas and ")"
    Command,    // a command character: ! % \ / . ; ( ) ,
    Notation,   // a quoted Emit text: the quotes, bell symbols and crosses
    Expression, // an expression: "[…]" or "{…}" inside a quote, and loop bounds
    Number,     // a number in the header or in an expression
    Variable,   // N, I, J or K (either case) in an expression
    Comment,    // a comment "{…}" between commands, braces included
};

// Where a line starts: the state left by the lines above it. Packs into an int for an editor's
// per-line state.
struct LineState {
    enum Mode : std::uint8_t {
        kCommands,    // between commands
        kHeader,      // inside the header's brackets
        kHeaderName,  // inside the header's quoted name
        kQuote,       // inside a quoted Emit text
        kQuoteSquare, // inside "[…]" in a quote
        kQuoteBrace,  // inside "{…}" in a quote
        kLoopBounds,  // inside the three bounds of a loop "!(from, to, step, "
    };
    Mode mode = kCommands;
    int commentDepth = 0; // open comments; they nest
    int depth = 0;        // open parentheses within the header or the loop bounds
    int commas = 0;       // commas passed within the loop bounds

    int Pack() const;                    // for QSyntaxHighlighter::setCurrentBlockState
    static LineState Unpack(int packed); // −1 (no state yet) is the start of the text
    bool operator==(const LineState&) const = default;
};

// The syntax of each byte of `line`; `state` goes in as the state before the line and comes out
// as the state after it.
std::vector<Syntax> ClassifyLine(std::string_view line, LineState& state);

// The position of the bracket that matches the one at `pos` ("(" ")" "[" "]" "{" "}"), counting
// nested pairs of the same kind; −1 when `pos` holds no bracket or its partner is missing.
// "!(1,(2),'x')" with 1 → 11.
int MatchingBracket(std::string_view text, int pos);

} // namespace zelqtest

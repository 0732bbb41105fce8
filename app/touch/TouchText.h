#pragma once

// A touch file's text read into statements, before any method is imported or any change is
// worked out. Statements stand one to a line or are separated by ";":
//   6 bells            the stage          2 extents   each row may come twice
//   720 rows           the length expected, checked once the touch is rung
//   import "Plain Bob" a method: p, b and s are its plain, bobbed and singled lead
//   name = expression  a definition       prove expression   what is proved
// Expressions: pieces joined by ","; "3p", "3 p" and "2(…)" repeat; "&x.14.x" a palindromic
// block of changes, "+x.14" one as written; a name. "//" starts a comment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

// Where in the text: line and column from 1.
struct Position {
    int line = 1;
    int column = 1;
};

struct Expression {
    enum class Kind { Sequence, Repeat, Block, Name };
    Kind kind = Kind::Sequence;
    Position at;
    int count = 1;                    // Repeat: how many times
    std::string text;                 // Block: the changes as written; Name: the name
    bool palindrome = false;          // Block: "&" rather than "+"
    std::vector<Expression> children; // Sequence: the pieces; Repeat: the one repeated
};

struct Definition {
    std::string name;
    Expression expression;
    Position at;
};

struct TouchText {
    int stage = 0; // "N bells"; 0 when not given
    Position stageAt;
    int extents = 1;
    std::optional<std::int64_t> rows; // "N rows"
    Position rowsAt;
    std::optional<std::string> import; // the method's title or file name
    Position importAt;
    std::optional<std::string> title; // "title \"720 Plain Bob Minor\"": as the Touch list names it
    std::vector<Definition> definitions; // in the order written
    std::optional<Expression> prove;
    Position proveAt;
};

// A message with its place: "3:17: \")\" expected".
struct TextError {
    Position at;
    std::string message;
};

inline constexpr int kMaxRepeat = 1000000;        // largest repeat count
inline constexpr int kMaxExtents = 1000;          // largest "N extents"
inline constexpr int kMaxNesting = 100;           // brackets within brackets
inline constexpr std::int64_t kMaxRows = 4000000; // longest touch rung

// The statements of `text`, or the first error.
std::optional<TouchText> ReadTouchText(std::string_view text, TextError& error);

} // namespace touch

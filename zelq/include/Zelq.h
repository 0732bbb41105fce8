#pragma once

// The Zelq method-description language: its interpreter `Zelq` and its integer expression
// evaluator `ExpressionParser`. This is the library's one public header; the program embeds a
// `Zelq` object, stores a method text in it, calls `ProcessZelq` and reads the data members.
// Only `ProcessZelq` is exported from libzelq.so; everything else here is inline.

#include <cstdint>
#include <exception>
#include <stack>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(ZELQ_BUILDING_LIBRARY)
#define ZELQ_EXPORT __attribute__((visibility("default")))
#else
#define ZELQ_EXPORT
#endif

// ---------------------------------------------------------------------------------------------
// ExpressionParser<T>: operator-precedence evaluator of integer expressions with the variables
// N, I, J and K. "1 + 2 * 3" → 7; "2 ^ 3 ^ 2" → 512; "N * 2 - n" with N = 6 → 6.
// Failures are thrown internally as parser_error and caught by Evaluate.
// (Definition of the members: see the implementation section at the end of this header.)
// ---------------------------------------------------------------------------------------------
template <typename T>
class ExpressionParser {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) >= sizeof(int),
                  "ExpressionParser works on signed integers at least as wide as int");

public:
    // One pending operator with the operand read before it.
    struct OperatorValue {
        int op;            // operator code, 0 null … 12 decimal exponent
        int precedence;    // binding strength; higher binds tighter
        int associativity; // 'L' (76) or 'R' (82)
        T value;           // left operand
    };

    // A failed evaluation; carries the message that Evaluate stores.
    class parser_error : public std::exception {
    public:
        explicit parser_error(std::string message) : m_message(std::move(message)) {}
        parser_error(const std::string& expression, int index); // "unexpected token" at index
        const char* what() const noexcept override { return m_message.c_str(); }

    private:
        std::string m_message; // the finished message text
    };

    static constexpr int kMaxNesting = 256; // deepest accepted nesting of parentheses

    // Evaluates `text`; true with the value in result, false with the message in error.
    bool Evaluate(const std::string& text);

    int limit = 32767;                   // longest accepted expression, in characters
    std::string expression;              // copy of the expression being evaluated
    std::string error;                   // message of the last failed evaluation
    int index = 0;                       // next unread character of expression
    std::stack<OperatorValue> operators; // pending operators; empty between evaluations
    T result = 0;                        // value of the last evaluation; 0 after a failure
    bool ok = true;                      // outcome of the last evaluation
    T N = 0;                             // the requested stage
    T I = 0;                             // pass value of the loop at depth 1
    T J = 0;                             // pass value of the loop at depth 2
    T K = 0;                             // pass value of the loop at depth 3

private:
    using Unsigned = std::make_unsigned_t<T>;

    T ParseExpression(int nesting);
    OperatorValue ParseOperator();
    T ParseValue(int nesting);
    T ParseOperand(int nesting);
    T ParseNumber(int base);
    T CheckZero(T value);
    static T Power(T base, T exponent);
    T Apply(const OperatorValue& entry, T right);
    T* Variable(char name);
    void SkipSpace();
    bool AtEnd() const { return index >= static_cast<int>(expression.size()); }
    char Peek(int ahead = 0) const;
    static bool IsHexDigit(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static T Wrap(Unsigned value) { return static_cast<T>(value); } // modulo 2^bits
    static T Negate(T value) { return Wrap(Unsigned(0) - static_cast<Unsigned>(value)); }
};

// ---------------------------------------------------------------------------------------------
// Zelq: turns a method text into place notation for one stage. The members, their order and
// their types are shared with the program, which reads them directly.
// ---------------------------------------------------------------------------------------------
class Zelq {
public:
    using Bool32 = std::int32_t; // the interface's 32-bit boolean

    // Values of m_nError; the program shows string resource 101 + code.
    enum Error : int {
        kNoError = 0,            // "Unknown error." (stopped at an outer ')' without an end)
        kEndOfText = 1,          // the text ended where a character was still needed
        kEvaluatorError = 2,     // an expression failed, or gave a place below 1
        kBadMinimumStage = 3,    // header minimum not a positive number
        kBadMaximumStage = 4,    // header maximum neither positive nor '~', or below minimum
        kBadStageStep = 5,       // header stage step negative
        kMissingBracket = 6,     // loop body ended on something other than ')'
        kLoopTooDeep = 7,        // a fourth loop level
        kZeroLoopStep = 8,       // loop step of 0
        kStageRefused = 9,       // no header alternative accepts the stage
        kHeaderMissing = 10,     // first character is not '@'
        kUnknownCommand = 11,    // command character not in the language
        kSwitchWithoutEmit = 12, // Switch item to skip does not start with a quote
        kOutputTooLong = 13,     // output or work limit of one call passed
    };

    static constexpr int kOutputLimit = 1 << 20; // raw notation bytes one call may write
    static constexpr int kMirrorLimit = 1 << 16; // items the mirror stack may hold
    static constexpr int kStepLimit = 1 << 21;   // scanning steps one call may take

    // Runs the method text in m_strText for nStage bells; 1 when an end command ran, else 0
    // with m_nError set. '@("None",2,~,1).' at stage 6 → 1, m_strNotation "".
    ZELQ_EXPORT int ProcessZelq(int nStage, bool bWide, int nFlags, bool bRetry);

    std::string m_strSource;           // the method text as supplied (kept on a retry)
    std::string m_strText;             // working text, stripped of blanks and line breaks
    std::string m_strNotation;         // the place notation produced
    std::string m_strName;             // method name from the header
    int m_nResult = 0;                 // 1 once an end command ran
    int m_nError = 0;                  // error code, 0 to 13 (14 is set by the program)
    int m_nMinStage = 0;               // minimum stage of the header alternative last read
    int m_nMaxStage = 0;               // its maximum stage; -1 means no maximum
    int m_nStageStep = 0;              // its stage step; 0 means every stage from the minimum
    std::vector<std::string> m_mirror; // mirror stack: items recorded inside a mirror block
    std::string m_strToken;            // token buffer of one Emit command
    int m_nPos = 0;                    // current index into m_strText
    int m_nAlternative = 0;            // 1-based header alternative that accepted the stage
    int m_nStage = 0;                  // the stage requested by the caller
    int m_nLength = 0;                 // length of m_strText after stripping
    int m_nLoopDepth = 0;              // loop commands running, 0 to 3
    int m_nFlags = 0;                  // output-style flags (49 from the program)
    Bool32 m_bMirror = 0;              // a mirror block is running
    Bool32 m_bWide = 0;                // every place written as {n}
    Bool32 m_bChangeStart = 0;         // finalisation: the next place starts a change
    Bool32 m_bAfterDot = 0;            // the last item flushed was a dot
    ExpressionParser<int> m_parser;    // the expression evaluator
    int m_nTopPlace = 0;               // finalisation: last place read in the current change
    int m_nStepsLeft = 0;              // library's own: scanning steps this call may still take
    int m_nStopPos = 0;                // library's own: m_nPos where this call stopped scanning,
                                       // an index into the stripped m_strText

private:
    // Internal operations, defined in the library (not exported).
    // Scanning (Scanner.cpp)
    void StripText();
    bool NextChar(char& c, bool bStep);
    bool SeekChar(int& nPos, char c);
    int ReadInteger(int nPos) const;
    bool Spend(int nSteps);
    bool EvaluateExpression(int nFrom, int nTo, int& nValue);
    // Header and dispatch (Header.cpp, Commands.cpp)
    bool ParseHeader();
    bool ReadAlternative(int& nTilde);
    bool ExecuteCommand();
    bool SkipComment();
    bool EndCommand();
    bool CloseSequence();
    // Emit and output (Emit.cpp)
    bool EmitCommand();
    bool EmitExpression(char close);
    void AddTokenChar(char c);
    bool FlushToken();
    void AppendItem(const std::string& item);
    void AppendChar(char c);
    bool RecordItem(const std::string& item);
    bool WithinOutputLimit();
    // Finalisation (Finalise.cpp)
    bool Finalise();
    int PlaceNumber(char c, int i);
    void EndOfChange();
    std::string PlaceText(int n) const;
    // Loops, Switch and mirror (Loop.cpp, Switch.cpp, Mirror.cpp)
    bool LoopCommand();
    void RunLoopPass(int nValue, int nBody);
    int* LoopVariable();
    bool SwitchCommand();
    bool SkipSwitchItems(int nCount);
    bool MirrorBlock();
    bool MirrorCommand();
};

// =============================================================================================
// ExpressionParser implementation. Arithmetic runs in the unsigned type of the same width, so
// every overflow wraps modulo 2^32 as the language defines it instead of being undefined.
// =============================================================================================

template <typename T>
ExpressionParser<T>::parser_error::parser_error(const std::string& expression, int index)
    : m_message("Syntax error: unexpected token \"" + expression.substr(index) + "\" at index " +
                std::to_string(index)) {}

template <typename T>
bool ExpressionParser<T>::Evaluate(const std::string& text) {
    try {
        if (static_cast<long long>(text.size()) > limit) {
            throw parser_error("Parser error: expression exceeds limit of " +
                               std::to_string(limit) + " characters");
        }
        expression = text;
        error.clear();
        index = 0;
        result = ParseExpression(0);
        if (!AtEnd()) {
            throw parser_error(expression, index);
        }
        ok = true;
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        operators = {};
        result = 0;
        ok = false;
        return false;
    }
}

// expression = value { operator value }, folded by precedence on the operator stack
template <typename T>
T ExpressionParser<T>::ParseExpression(int nesting) {
    operators.push({0, 0, 'L', 0});
    T value = ParseValue(nesting);
    for (;;) {
        OperatorValue op = ParseOperator();
        while (op.precedence < operators.top().precedence ||
               (op.precedence == operators.top().precedence && op.associativity == 'L')) {
            if (operators.top().op == 0) {
                operators.pop();
                return value;
            }
            value = Apply(operators.top(), value);
            operators.pop();
        }
        op.value = value;
        operators.push(op);
        value = ParseValue(nesting);
    }
}

// operator = "or" | "xor" | "and" | "shl" | "shr" | "+" | "-" | "*" | "/" | "%" | "^" | "**"
//          | "e", words all lower or all upper case; anything else is the null operator
template <typename T>
typename ExpressionParser<T>::OperatorValue ExpressionParser<T>::ParseOperator() {
    struct Spelling {
        std::string_view text;
        int op;
        int precedence;
        int associativity;
    };
    static constexpr Spelling kSpellings[] = {
        {"**", 11, 30, 'R'}, {"*", 8, 20, 'L'},  {"/", 9, 20, 'L'},  {"%", 10, 20, 'L'},
        {"+", 6, 10, 'L'},   {"-", 7, 10, 'L'},  {"^", 11, 30, 'R'}, {"e", 12, 40, 'R'},
        {"E", 12, 40, 'R'},  {"or", 1, 4, 'L'},  {"OR", 1, 4, 'L'},  {"xor", 2, 5, 'L'},
        {"XOR", 2, 5, 'L'},  {"and", 3, 6, 'L'}, {"AND", 3, 6, 'L'}, {"shl", 4, 9, 'L'},
        {"SHL", 4, 9, 'L'},  {"shr", 5, 9, 'L'}, {"SHR", 5, 9, 'L'},
    };
    static constexpr std::string_view kWordStarts = "aoxsAOXS";

    SkipSpace();
    if (AtEnd()) {
        return {0, 0, 'L', 0};
    }
    const char c = Peek();
    for (const Spelling& spelling : kSpellings) {
        const std::string_view text = spelling.text;
        if (text.front() == c && expression.compare(index, text.size(), text) == 0) {
            index += static_cast<int>(text.size());
            return {spelling.op, spelling.precedence, spelling.associativity, 0};
        }
    }
    if (kWordStarts.find(c) != std::string_view::npos) {
        throw parser_error(expression, index);
    }
    return {0, 0, 'L', 0};
}

// value = { "+" | "-" } operand; a chain of signs is folded here instead of recursing
template <typename T>
T ExpressionParser<T>::ParseValue(int nesting) {
    bool negate = false;
    SkipSpace();
    while (!AtEnd() && (Peek() == '+' || Peek() == '-')) {
        negate ^= Peek() == '-';
        ++index;
        SkipSpace();
    }
    const T value = ParseOperand(nesting);
    return negate ? Negate(value) : value;
}

// operand = "(" expression ")" | "0x" hexdigits | digits | "N" | "I" | "J" | "K" (either case)
template <typename T>
T ExpressionParser<T>::ParseOperand(int nesting) {
    if (AtEnd()) {
        throw parser_error("Syntax error: value expected at end of expression");
    }
    const char c = Peek();
    if (c == '(') {
        if (nesting >= kMaxNesting) {
            throw parser_error("Parser error: parentheses nested deeper than " +
                               std::to_string(kMaxNesting) + " levels");
        }
        ++index;
        const T value = ParseExpression(nesting + 1);
        SkipSpace();
        if (AtEnd()) {
            throw parser_error("Syntax error: `)' expected at end of expression");
        }
        if (Peek() != ')') {
            throw parser_error(expression, index);
        }
        ++index;
        return value;
    }
    if (c == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && IsHexDigit(Peek(2))) {
        index += 2;
        return ParseNumber(16);
    }
    if (c >= '0' && c <= '9') {
        return ParseNumber(10);
    }
    if (T* variable = Variable(c)) {
        ++index;
        return *variable;
    }
    throw parser_error(expression, index);
}

// digits in `base`, accumulated as value × base + digit with wrap-around
template <typename T>
T ExpressionParser<T>::ParseNumber(int base) {
    Unsigned value = 0;
    for (; !AtEnd(); ++index) {
        const char c = Peek();
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = value * static_cast<Unsigned>(base) + static_cast<Unsigned>(digit);
    }
    return Wrap(value);
}

template <typename T>
T ExpressionParser<T>::CheckZero(T value) {
    if (value != 0) {
        return value;
    }
    // The token runs from the last "/" or "%" two or more places before the current position.
    std::string message = "Parser error: division by 0";
    if (index >= 2) {
        const auto at = expression.find_last_of("/%", static_cast<std::size_t>(index - 2));
        if (at != std::string::npos) {
            message += " (error token is \"" + expression.substr(at) + "\")";
        }
    }
    throw parser_error(message);
}

// Repeated squaring. A negative exponent gives the power's value truncated toward zero:
// 1 for base 1, ±1 for base −1, and 0 for every other base (0 included).
template <typename T>
T ExpressionParser<T>::Power(T base, T exponent) {
    if (exponent < 0) {
        if (base == 1) {
            return 1;
        }
        if (base == -1) {
            return (exponent & 1) ? -1 : 1;
        }
        return 0;
    }
    Unsigned result = 1;
    Unsigned factor = static_cast<Unsigned>(base);
    for (Unsigned bits = static_cast<Unsigned>(exponent); bits != 0; bits >>= 1) {
        if (bits & 1) {
            result *= factor;
        }
        factor *= factor;
    }
    return Wrap(result);
}

// The most negative value divided by −1 wraps to itself, and its remainder is 0, so neither
// traps.
template <typename T>
T ExpressionParser<T>::Apply(const OperatorValue& entry, T right) {
    constexpr Unsigned kShiftMask = sizeof(T) * 8 - 1;
    const T left = entry.value;
    const Unsigned l = static_cast<Unsigned>(left);
    const Unsigned r = static_cast<Unsigned>(right);
    switch (entry.op) {
    case 1:
        return Wrap(l | r);
    case 2:
        return Wrap(l ^ r);
    case 3:
        return Wrap(l & r);
    case 4:
        return Wrap(l << (r & kShiftMask));
    case 5:
        return left >> (r & kShiftMask);
    case 6:
        return Wrap(l + r);
    case 7:
        return Wrap(l - r);
    case 8:
        return Wrap(l * r);
    case 9:
        return CheckZero(right) == -1 ? Negate(left) : left / right;
    case 10:
        return CheckZero(right) == -1 ? 0 : left % right;
    case 11:
        return Power(left, right);
    case 12:
        return Wrap(l * static_cast<Unsigned>(Power(10, right)));
    default:
        return right;
    }
}

template <typename T>
T* ExpressionParser<T>::Variable(char name) {
    switch (name) {
    case 'N':
    case 'n':
        return &N;
    case 'I':
    case 'i':
        return &I;
    case 'J':
    case 'j':
        return &J;
    case 'K':
    case 'k':
        return &K;
    default:
        return nullptr;
    }
}

// White space as the C locale's isspace sees it.
template <typename T>
void ExpressionParser<T>::SkipSpace() {
    while (!AtEnd()) {
        const char c = Peek();
        if (c != ' ' && (c < '\t' || c > '\r')) {
            return;
        }
        ++index;
    }
}

template <typename T>
char ExpressionParser<T>::Peek(int ahead) const {
    const std::size_t at = static_cast<std::size_t>(index) + ahead;
    return at < expression.size() ? expression[at] : '\0';
}

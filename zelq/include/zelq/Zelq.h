#pragma once

// The Zelq method-description language: its interpreter `Zelq` and its integer expression
// evaluator `ExpressionParser`. This is the library's one public header; the program embeds a
// `Zelq` object, stores a method text in it, calls `ProcessZelq` and reads the data members.
// Only `ProcessZelq` is exported from libzelq.so. The evaluator's members are defined in the
// library's sources (zelq/src/ExpressionParser.cpp); a program that evaluates expressions on
// its own links the static `zelq_evaluator`.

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
    // The interpreter's own steps, defined in the library's sources and not exported.
    void StripText();
    bool NextChar(char& c, bool bStep);
    bool SeekChar(int& nPos, char c);
    int ReadInteger(int nPos) const;
    bool Spend(int nSteps);
    bool EvaluateExpression(int nFrom, int nTo, int& nValue);
    bool ParseHeader();
    bool ReadAlternative(int& nTilde);
    bool ExecuteCommand();
    bool SkipComment();
    bool EndCommand();
    bool CloseSequence();
    bool EmitCommand();
    bool EmitExpression(char close);
    void AddTokenChar(char c);
    bool FlushToken();
    void AppendItem(const std::string& item);
    void AppendChar(char c);
    bool RecordItem(const std::string& item);
    bool WithinOutputLimit();
    bool Finalise();
    int PlaceNumber(char c, int i);
    void EndOfChange();
    std::string PlaceText(int n) const;
    bool LoopCommand();
    void RunLoopPass(int nValue, int nBody);
    int* LoopVariable();
    bool SwitchCommand();
    bool SkipSwitchItems(int nCount);
    bool MirrorBlock();
    bool MirrorCommand();
};

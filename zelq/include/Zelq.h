#pragma once

// The Zelq method-description language: its interpreter `Zelq` and its integer expression
// evaluator `ExpressionParser`. This is the library's one public header; the program embeds a
// `Zelq` object, stores a method text in it, calls `ProcessZelq` and reads the data members.
// Only `ProcessZelq` is exported from libzelq.so; everything else here is inline.

#include <cstdint>
#include <stack>
#include <string>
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
public:
    // One pending operator with the operand read before it.
    struct OperatorValue {
        int op;            // operator code, 0 null … 12 decimal exponent
        int precedence;    // binding strength; higher binds tighter
        int associativity; // 'L' (76) or 'R' (82)
        T value;           // left operand
    };

    // Evaluates `text`; true with the value in result, false with the message in error.
    bool Evaluate(const std::string& text);

    int limit = 32767;                      // longest accepted expression, in characters
    std::string expression;                 // copy of the expression being evaluated
    std::string error;                      // message of the last failed evaluation
    int index = 0;                          // next unread character of expression
    std::stack<OperatorValue> operators;    // pending operators; empty between evaluations
    T result = 0;                           // value of the last evaluation; 0 after a failure
    bool ok = true;                         // outcome of the last evaluation
    T N = 0;                                // the requested stage
    T I = 0;                                // pass value of the loop at depth 1
    T J = 0;                                // pass value of the loop at depth 2
    T K = 0;                                // pass value of the loop at depth 3
};

// ---------------------------------------------------------------------------------------------
// Zelq: turns a method text into place notation for one stage. The members, their order and
// their types are shared with the program, which reads them directly.
// ---------------------------------------------------------------------------------------------
class Zelq {
public:
    using Bool32 = std::int32_t; // the interface's 32-bit boolean

    // Runs the method text in m_strText for nStage bells; 1 when an end command ran, else 0
    // with m_nError set. '@("None",2,~,1).' at stage 6 → 1, m_strNotation "".
    ZELQ_EXPORT int ProcessZelq(int nStage, bool bWide, int nFlags, bool bRetry);

    std::string m_strSource;          // the method text as supplied (kept on a retry)
    std::string m_strText;            // working text, stripped of blanks and line breaks
    std::string m_strNotation;        // the place notation produced
    std::string m_strName;            // method name from the header
    int m_nResult = 0;                // 1 once an end command ran
    int m_nError = 0;                 // error code, 0 to 14 (messages 101 + code)
    int m_nMinStage = 0;              // minimum stage of the header alternative last read
    int m_nMaxStage = 0;              // its maximum stage; -1 means no maximum
    int m_nStageStep = 0;             // its stage step; 0 means every stage from the minimum
    std::vector<std::string> m_mirror; // mirror stack: items recorded inside a mirror block
    std::string m_strToken;           // token buffer of one Emit command
    int m_nPos = 0;                   // current index into m_strText
    int m_nAlternative = 0;           // 1-based header alternative that accepted the stage
    int m_nStage = 0;                 // the stage requested by the caller
    int m_nLength = 0;                // length of m_strText after stripping
    int m_nLoopDepth = 0;             // loop commands running, 0 to 3
    int m_nFlags = 0;                 // output-style flags (49 from the program)
    Bool32 m_bMirror = 0;             // a mirror block is running
    Bool32 m_bWide = 0;               // every place written as {n}
    Bool32 m_bChangeStart = 0;        // finalisation: the next place starts a change
    Bool32 m_bAfterDot = 0;           // the last item flushed was a dot
    ExpressionParser<int> m_parser;   // the expression evaluator
    int m_nTopPlace = 0;              // finalisation: last place read in the current change

private:
    // Internal operations, defined in the library (not exported).
    // (the interpreter's helpers are declared here by the library's implementation)
};

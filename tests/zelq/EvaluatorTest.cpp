// The integer expression evaluator: values, wrap-around, failures and their messages.

#include "zelq/Zelq.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Table-driven tests for ExpressionParser<int>. Each value case sets N to 6, evaluates a string,
// and checks the result, the ok flag, an empty error and an empty operator stack. Each failure
// case runs a successful expression first, so the checks prove that a failure resets the parser's
// earlier state. The standalone tests probe the 32767-character limit, the 256-level nesting
// bound, long chains of signs, reads of I, J and K, and a 5000-operator right-associative chain.
struct ValueCase {
    const char* expression;
    int expected;
};

// Lets gtest print a failing parameter as its expression text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.expression;
}

// Evaluated with N = 6 and I = J = K = 0 unless the expression names another variable.
const ValueCase kValues[] = {
    {"1 + 2 * 3", 7},
    {"(1 + 2) * 3", 9},
    {"10 - 4 - 3", 3},
    {"2 ^ 3 ^ 2", 512},
    {"2 ** 3", 8},
    {"2**3**2", 512},
    {"-2 ^ 2", 4},
    {"2e3", 2000},
    {"2 E 3", 2000},
    {"7 / 2", 3},
    {"-7 / 2", -3},
    {"-7 % 2", -1},
    {"7 % -2", 1},
    {"1 shl 33", 2},
    {"1 SHL 32", 1},
    {"1 shl -1", INT_MIN},
    {"-8 shr 1", -4},
    {"-1 shr 31", -1},
    {"1 + 2 shl 1", 6},
    {"5 or 2 xor 3 and 1", 7},
    {"6 AND 3", 2},
    {"6 XOR 3 OR 8", 13},
    {"0x1F", 31},
    {"0X1f", 31},
    {"0xor1", 1},
    {"0x1e2", 482},
    {"0xffffffff", -1},
    {"1e2", 100},
    {"007", 7},
    {"2147483647 + 1", INT_MIN},
    {"4294967297", 1},
    {"65536 * 65536", 0},
    {"-2147483648 - 1", INT_MAX},
    {"N * 2 - n", 6},
    {"0 ^ 0", 1},
    {"2 ^ 31", INT_MIN},
    {"3 ^ 40", 689956897},
    {"--5", 5},
    {"- + - 5", 5},
    {"-(2 + 3) * 2", -10},
    {" \t\n 42 \f", 42},
    {"((((1))))", 1},
    {"n/2-1", 2},
    {"1 or2", 3},
    // Negative exponents give the power truncated toward zero.
    {"2 ^ -1", 0},
    {"1 ^ -5", 1},
    {"-1 ^ -3", -1},
    {"-1 ^ -4", 1},
    {"0 ^ -1", 0},
    {"1e-1", 0},
    {"5 ^ -2147483648", 0},
    // The most negative value over -1 wraps, and its remainder is 0.
    {"-2147483648 / -1", INT_MIN},
    {"-2147483648 % -1", 0},
    {"7 / -1", -7},
};

class EvaluatorValues : public testing::TestWithParam<ValueCase> {};

// Only N is set, so I, J and K read zero; "N * 2 - n" gives 6*2-6 = 6, which shows the variable
// names match in either case.
TEST_P(EvaluatorValues, evaluatesToExpectedValue) {
    ExpressionParser<int> parser;
    parser.N = 6;
    // ASSERT stops this case on failure and prints the parser's message.
    ASSERT_TRUE(parser.Evaluate(GetParam().expression)) << parser.error;
    EXPECT_EQ(parser.result, GetParam().expected);
    EXPECT_TRUE(parser.ok);
    EXPECT_EQ(parser.error, "");
    EXPECT_TRUE(parser.operators.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, EvaluatorValues, testing::ValuesIn(kValues));

// Uses std::string so that messages built by Unexpected and generated long inputs can be stored.
struct FailureCase {
    std::string expression;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.expression;
}

const std::string kValueExpected = "Syntax error: value expected at end of expression";
const std::string kParenExpected = "Syntax error: `)' expected at end of expression";

// The token is the rest of the input from the index; for example "6 And 3" reports "And 3" at
// index 2.
std::string Unexpected(const std::string& token, int index) {
    return "Syntax error: unexpected token \"" + token + "\" at index " + std::to_string(index);
}

// Division by zero quotes the operator and everything after it. The limit cases use 32768
// characters and 257 levels, one past the bounds accepted below.
const FailureCase kFailures[] = {
    {"", kValueExpected},
    {"   ", kValueExpected},
    {"1+", kValueExpected},
    {"-", kValueExpected},
    {"(1", kParenExpected},
    {"((1) ", kParenExpected},
    {"1)", Unexpected(")", 1)},
    {"6 And 3", Unexpected("And 3", 2)},
    {"2N", Unexpected("N", 1)},
    {"2 sh 1", Unexpected("sh 1", 2)},
    {"2 x 1", Unexpected("x 1", 2)},
    {"(1 2)", Unexpected("2)", 3)},
    {"1 $", Unexpected("$", 2)},
    {"q", Unexpected("q", 0)},
    {"0x", Unexpected("x", 1)},
    {"1 / 0", "Parser error: division by 0 (error token is \"/ 0\")"},
    {"7 % (3 - 3)", "Parser error: division by 0 (error token is \"% (3 - 3)\")"},
    {"1/0+2", "Parser error: division by 0 (error token is \"/0+2\")"},
    {std::string(32768, '1'), "Parser error: expression exceeds limit of 32767 characters"},
    {std::string(257, '(') + "1" + std::string(257, ')'),
     "Parser error: parentheses nested deeper than 256 levels"},
    {std::string(32767, '('), "Parser error: parentheses nested deeper than 256 levels"},
};

class EvaluatorFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(EvaluatorFailures, failsWithMessageAndClearsState) {
    ExpressionParser<int> parser;
    // Leaves result 42 and ok true, so the checks below show that the failure resets result to 0
    // and ok to false.
    parser.Evaluate("41 + 1");
    EXPECT_FALSE(parser.Evaluate(GetParam().expression));
    EXPECT_EQ(parser.error, GetParam().message);
    EXPECT_EQ(parser.result, 0);
    EXPECT_FALSE(parser.ok);
    EXPECT_TRUE(parser.operators.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, EvaluatorFailures, testing::ValuesIn(kFailures));

// 32766 spaces followed by '5' make exactly 32767 characters.
TEST(Evaluator, acceptsExpressionOfExactlyTheLimit) {
    ExpressionParser<int> parser;
    std::string text(32767, ' ');
    text.back() = '5';
    ASSERT_TRUE(parser.Evaluate(text)) << parser.error;
    EXPECT_EQ(parser.result, 5);
}

// Exactly 256 levels pass, while the 257-level table case fails.
TEST(Evaluator, acceptsNestingUpToTheBound) {
    ExpressionParser<int> parser;
    const std::string text = std::string(256, '(') + "7" + std::string(256, ')');
    ASSERT_TRUE(parser.Evaluate(text)) << parser.error;
    EXPECT_EQ(parser.result, 7);
}

// 32766 minus signs plus the digit make 32767 characters; an even count of signs keeps 3, and an
// odd count of 32765 gives -3.
TEST(Evaluator, longChainsOfSignsDoNotRecurse) {
    ExpressionParser<int> parser;
    ASSERT_TRUE(parser.Evaluate(std::string(32766, '-') + "3")) << parser.error;
    EXPECT_EQ(parser.result, 3);
    ASSERT_TRUE(parser.Evaluate(std::string(32765, '-') + "3")) << parser.error;
    EXPECT_EQ(parser.result, -3);
}

// 2 + 30 + 400*1 + 2 = 434, and the lower-case and upper-case names read the same variable.
TEST(Evaluator, readsTheLoopVariables) {
    ExpressionParser<int> parser;
    parser.I = 2;
    parser.J = 30;
    parser.K = 400;
    ASSERT_TRUE(parser.Evaluate("i + J + k*1 + I"));
    EXPECT_EQ(parser.result, 434);
}

// The same parser is reused, so a successful call must clear the message left by 1/0.
TEST(Evaluator, successAfterFailureClearsTheMessage) {
    ExpressionParser<int> parser;
    EXPECT_FALSE(parser.Evaluate("1/0"));
    EXPECT_TRUE(parser.Evaluate("3"));
    EXPECT_EQ(parser.error, "");
    EXPECT_EQ(parser.result, 3);
}

// The expression is 10001 characters long; 1 raised to any power is 1, and every pending ^ must be
// popped from the stack by the end.
TEST(Evaluator, rightAssociativeChainsLeaveTheStackEmpty) {
    ExpressionParser<int> parser;
    std::string text = "1";
    for (int i = 0; i < 5000; ++i) {
        text += "^1";
    }
    ASSERT_TRUE(parser.Evaluate(text));
    EXPECT_EQ(parser.result, 1);
    EXPECT_TRUE(parser.operators.empty());
}

} // namespace

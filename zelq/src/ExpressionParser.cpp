// The integer expression evaluator: an operator-precedence parser over the text of one
// expression, with the variables N, I, J and K. Compiled into the interpreter (where only
// ProcessZelq is exported) and, alone, into the static zelq_evaluator.
#include "zelq/Zelq.h"

#include <cstddef>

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

// The interpreter evaluates with int, as the language defines its arithmetic.
template class ExpressionParser<int>;

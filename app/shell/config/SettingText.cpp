/*
 * Converts setting texts to numbers, and numbers to texts, apart from the user's locale. The
 * integer readers parse by hand: ReadSign skips blanks and a sign, and ReadDigits adds up digits
 * of a base, stopping at a limit. TextToInt and TextToUnsigned choose that limit and the base. The
 * floating-point paths wrap strtod and snprintf in CLocaleScope, so that they use the C locale's
 * decimal point.
 */
#include "shell/config/SettingText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        // Made once per process; if it cannot be made, the global locale is used instead.
        static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
        return c != locale_t{} ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous; // the thread's locale before
};

bool IsBlank(char c) {
    // Space, tab, newline, vertical tab, form feed and carriage return: the C locale's isspace
    // set.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Value of a digit in `base`, or -1.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'z') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'Z') {
        value = c - 'A' + 10;
    }
    // Letters count from 10 to 35, so 'f' is a digit only in base 16, and '8' is rejected in base
    // 8.
    return value < base ? value : -1;
}

// Skips blanks and a sign; true when the sign was a minus.
bool ReadSign(const char*& p) {
    while (IsBlank(*p)) {
        ++p;
    }
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    return negative;
}

// Reads digits of `base`, saturating at `limit`; sets `overflow` when the digits pass it.
std::uint64_t ReadDigits(const char* p, int base, std::uint64_t limit, bool& overflow) {
    std::uint64_t value = 0;
    overflow = false;
    for (int digit = DigitValue(*p, base); digit >= 0; digit = DigitValue(*++p, base)) {
        // Tests value * base + digit > limit without overflowing. With limit 2147483647,
        // "2147483648" fails at 214748364 and digit 8, since (2147483647 - 8) / 10 is 214748363.
        // The remaining digits are still consumed, but the value stays at the limit.
        if (value > (limit - digit) / base) {
            overflow = true;
            value = limit;
        } else if (!overflow) {
            value = value * base + digit;
        }
    }
    return value;
}

} // namespace

std::int32_t TextToInt(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    bool negative = ReadSign(p);
    // A minus allows one more: "-2147483648" gives the lowest int32, and longer numbers stop at
    // either end.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    bool overflow = false;
    std::uint64_t magnitude = ReadDigits(p, 10, limit, overflow);
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::uint32_t TextToUnsigned(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    bool negative = ReadSign(p);
    int base = 10;
    // "0x" counts as hex only when a hex digit follows, so "0x" alone reads as 0 in octal.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    bool overflow = false;
    std::uint64_t magnitude =
        ReadDigits(p, base, std::numeric_limits<std::uint32_t>::max(), overflow);
    if (overflow) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    auto value = static_cast<std::uint32_t>(magnitude);
    // As with strtoul, a minus negates modulo 2^32: "-1" gives 4294967295.
    return negative ? 0u - value : value;
}

double TextToDouble(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    CLocaleScope c;
    return std::strtod(text, nullptr);
}

std::string IntText(int value) {
    return std::to_string(value);
}

std::string RealText(double value) {
    CLocaleScope c;
    char buffer[400]; // the largest double has 309 digits before the point
    int length = std::snprintf(buffer, sizeof buffer, "%f", value);
    return length < 0
               ? std::string()
               : std::string(buffer, std::min(static_cast<std::size_t>(length), sizeof buffer - 1));
}

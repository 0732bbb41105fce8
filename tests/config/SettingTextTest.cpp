/*
 * Checks that setting texts are read as numbers the way atol, strtoul with base 0 and strtod read
 * them, and that ints and reals are written in their printf forms. A parameterized table runs each
 * text through all three readers. Separate tests check the writers, and check that reals keep a
 * decimal point under a locale that uses a decimal comma.
 */
#include "shell/config/SettingText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

namespace {

struct NumberCase {
    const char* text;         // setting text as stored
    // Texts out of int32 range clamp to its limits: "2147483648" gives 2147483647.
    std::int32_t asInt;       // atol rule
    // A minus sign wraps: "  -12abc" gives 4294967284, which is 2^32 - 12. A leading 0 means
    // octal, so "0377" gives 255 and "09" stops at the 9, giving 0.
    std::uint32_t asUnsigned; // strtoul base 0 rule
    double asDouble;          // strtod rule
};

// clang-format off
const NumberCase kNumberCases[] = {
    {"12",            12,          12u,          12.0},
    {"  -12abc",      -12,         4294967284u,  -12.0},
    {"+7",            7,           7u,           7.0},
    {"0x0000FF",      0,           255u,         255.0},  // strtod reads hex as well
    {"255",           255,         255u,         255.0},
    {"0377",          377,         255u,         377.0},
    {"0x",            0,           0u,           0.0},
    {"09",            9,           0u,           9.0},
    {"yes",           0,           0u,           0.0},
    {"",              0,           0u,           0.0},
    {"2147483648",    2147483647,  2147483648u,  2147483648.0},
    {"-2147483649",   -2147483647 - 1, 2147483647u, -2147483649.0},
    {"4294967296",    2147483647,  4294967295u,  4294967296.0},
    {"-1",            -1,          4294967295u,  -1.0},
    {"460.000000",    460,         460u,         460.0},
    {"0.312700",      0,           0u,           0.3127},
    {"1e3",           1,           1u,           1000.0},
};
// clang-format on

class SettingTextNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingTextNumbers, convertAsTheCLibraryDoes) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(TextToInt(c.text), c.asInt);
    EXPECT_EQ(TextToUnsigned(c.text), c.asUnsigned);
    EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.asDouble);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingTextNumbers, ::testing::ValuesIn(kNumberCases));

TEST(SettingText, writesPrintfForms) {
    EXPECT_EQ(IntText(12), "12");
    EXPECT_EQ(IntText(-3), "-3");
    // Reals always get six decimals, as %f prints them: 460 gives "460.000000".
    EXPECT_EQ(RealText(460), "460.000000");
    EXPECT_EQ(RealText(0.3127), "0.312700");
    EXPECT_EQ(RealText(2.2), "2.200000");
}

// The program runs in the user's locale; a decimal comma must not reach the settings.
TEST(SettingText, realsIgnoreTheProcessLocale) {
    const char* chosen = nullptr;
    // Locale names differ between systems, so several spellings are tried and the first one
    // installed is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(RealText(0.3127), "0.312700");
    EXPECT_DOUBLE_EQ(TextToDouble("1.23"), 1.23);
    // Returns the process to the "C" locale so that later tests do not run with a decimal comma.
    std::setlocale(LC_ALL, "C");
}

} // namespace

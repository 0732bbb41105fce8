#pragma once

// Settings are text. These are the C library's conversions the store uses, done the same way
// whatever locale the program runs in (a decimal comma would break "%f" values).

#include <cstdint>
#include <string>

// As atol: leading blanks, an optional sign, decimal digits up to the first other character;
// no digits gives 0; saturates at the 32-bit range. " -12abc" → -12, "yes" → 0.
std::int32_t TextToInt(const char* text);

// As strtoul with base 0: "0x"/"0X" hexadecimal, a leading 0 octal, else decimal; a minus sign
// negates modulo 2^32; saturates at 0xFFFFFFFF. "0x0000FF", "255" and "0377" → 255.
std::uint32_t TextToUnsigned(const char* text);

// As strtod in the C locale: "460.000000" → 460, "1e3" → 1000, "abc" → 0.
double TextToDouble(const char* text);

// "%d": 12 → "12".
std::string IntText(int value);

// "%f" in the C locale, six digits after the point: 0.3127 → "0.312700".
std::string RealText(double value);

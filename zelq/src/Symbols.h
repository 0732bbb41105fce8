#pragma once

// The character classes of the Zelq language, shared by the scanner, Emit and finalisation.

#include <string_view>

namespace zelq {

inline constexpr std::string_view BellSymbols = "1234567890ETABCDFGHJKLMNPQRSUVWYZ";
inline constexpr std::string_view LowerBellSymbols = "1234567890etabcdfghjklmnpqrsuvwyz";
inline constexpr std::string_view CrossSymbols = "-xX";
inline constexpr int kBellCount = 33; // places that have a bell symbol

// 1-based bell of a symbol of either case; 0 for any other character.
inline int BellNumber(char c) {
    auto at = BellSymbols.find(c);
    if (at == std::string_view::npos) {
        at = LowerBellSymbols.find(c);
    }
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

inline bool IsBellSymbol(char c) {
    return c != '\0' && BellNumber(c) != 0;
}
inline bool IsCrossSymbol(char c) {
    return c != '\0' && CrossSymbols.find(c) != std::string_view::npos;
}

// White space of the C locale, tested on the byte value; bytes from 128 up never are.
inline bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace zelq

#pragma once

// The character classes of the Zelq language, shared by the scanner, Emit and finalisation.

#include "common/Bells.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace zelq {

inline constexpr std::string_view BellSymbols = bells::kSymbols;
inline constexpr std::string_view LowerBellSymbols = bells::kLowerSymbols;
inline constexpr std::string_view CrossSymbols = bells::kCrossSymbols;
inline constexpr int kBellCount = bells::kMaxSymbolStage; // places that have a bell symbol

// Bell number of every byte: 1 to 33 for the symbols of either case, 0 for the rest.
inline constexpr std::array<unsigned char, 256> kBellNumbers = [] {
    std::array<unsigned char, 256> numbers{};
    for (std::size_t k = 0; k < BellSymbols.size(); ++k) {
        numbers[static_cast<unsigned char>(BellSymbols[k])] = static_cast<unsigned char>(k + 1);
        numbers[static_cast<unsigned char>(LowerBellSymbols[k])] =
            static_cast<unsigned char>(k + 1);
    }
    return numbers;
}();

// 1-based bell of a symbol of either case; 0 for any other character.
inline int BellNumber(char c) {
    return kBellNumbers[static_cast<unsigned char>(c)];
}

inline bool IsBellSymbol(char c) {
    return BellNumber(c) != 0;
}
inline bool IsCrossSymbol(char c) {
    return c == '-' || c == 'x' || c == 'X';
}

// White space of the C locale, tested on the byte value; bytes from 128 up never are.
inline bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace zelq

#pragma once

// Facts about bells that every layer shares: how a bell is written, and how many bells the
// symbols can name. The interpreter, the place-notation reader, the converter and the row
// printers all take them from here.

#include <string_view>

namespace bells {

// Bells 1 to 33 in the order of their numbers: "0" is bell 10, "E" 11, "T" 12; I, O and X are
// not used. Place notation as the program reads it uses the upper-case symbols only.
inline constexpr std::string_view kSymbols = "1234567890ETABCDFGHJKLMNPQRSUVWYZ";
inline constexpr std::string_view kLowerSymbols = "1234567890etabcdfghjklmnpqrsuvwyz";
inline constexpr std::string_view kCrossSymbols = "-xX"; // a change with no places

// The largest stage the symbols can write; above it places are written as "{n}".
inline constexpr int kMaxSymbolStage = static_cast<int>(kSymbols.size());
static_assert(kMaxSymbolStage == 33);

} // namespace bells

#pragma once

// Which ink a bell's number is written in on its band: black or white, whichever stands out
// more from the band's colour by its luminance, so the number never fights the spectrum.
//   WhiteInkOn(0x00000000) → true (black band)   WhiteInkOn(0x0000FFFF) → false (yellow)

#include <cstdint>

namespace braid {

// The band's relative luminance, 0 … 1, from its sRGB colour 0x00BBGGRR.
double Luminance(std::uint32_t colour);
// True when white reads better than black on `colour`: the contrast against white is higher.
bool WhiteInkOn(std::uint32_t colour);

} // namespace braid

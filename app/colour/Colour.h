#pragma once

#include "colour/ColourSpace.h"

#include <cstdint>

// A colour value laid out 0x00BBGGRR: red in the low byte, blue in the third, top byte 0.
using ColourRef = std::uint32_t;

// Packs three bytes as 0x00BBGGRR. (255, 0, 67) → 0x004300FF.
constexpr ColourRef MakeColourRef(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}
constexpr std::uint32_t RedOf(ColourRef colour) {
    return colour & 0xFF;
}
constexpr std::uint32_t GreenOf(ColourRef colour) {
    return (colour >> 8) & 0xFF;
}
constexpr std::uint32_t BlueOf(ColourRef colour) {
    return (colour >> 16) & 0xFF;
}

// One colour: tristimulus values, chromaticity and the colour space it is converted in.
class CColour {
public:
    explicit CColour(const CColourSpace& space);
    // From chromaticity (x, y) and luminance Y; X and Z follow when y ≠ 0, else they are 0.
    CColour(double x, double y, double Y, const CColourSpace& space);

    // Fills X, Y, Z, x, y, z and the sum from the spectral table; outside 380 … 775 nm (and
    // for a wavelength that is no number) all are 0. 384.6 nm interpolates from the 385 nm row
    // with t = −0.08.
    void SetWavelength(double wavelengthNm);

    // The chromaticity as a display colour: the colour space's matrix, desaturation into the
    // gamut, gamma (0 selects the BT.709 curve) and intensity. The white point gives
    // (189, 189, 189) at intensity 1.23, gamma 2.2.
    ColourRef ToRGB(double intensity, double gamma) const;

    double m_X = 0.0;     // tristimulus X
    double m_Y = 0.0;     // tristimulus Y (luminance)
    double m_Z = 0.0;     // tristimulus Z
    double m_x = 0.0;     // chromaticity x
    double m_y = 0.0;     // chromaticity y
    double m_z = 0.0;     // chromaticity z
    double m_sum = 0.0;   // X + Y + Z
    CColourSpace m_space; // the space ToRGB converts in
};

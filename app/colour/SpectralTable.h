#pragma once

#include <array>

namespace colour {

// One row of the colour-matching functions at one wavelength.
struct SpectralRow {
    double x; // x̄: weight of the wavelength in tristimulus X
    double y; // ȳ: weight in Y (luminance)
    double z; // z̄: weight in Z
};

inline constexpr int kSpectralRows = 81;          // 380 nm to 780 nm inclusive
inline constexpr double kSpectralFirstNm = 380.0; // wavelength of row 0
inline constexpr double kSpectralStepNm = 5.0;    // distance between rows

// Row k holds the wavelength 380 + 5k nm. 525 nm → {0.1730, 0.8233, 0.0431}.
extern const std::array<SpectralRow, kSpectralRows> kSpectralTable;

} // namespace colour

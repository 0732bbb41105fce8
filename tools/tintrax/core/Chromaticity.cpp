/*
 * Implements the chromaticity geometry and the band colouring used by the colour window's preview
 * and by the settings checks. SpectralPoint goes through CColour, and Collinear and InsideTriangle
 * share the Cross area. PreviewBands spaces the working bells with BellWavelengths and colours
 * each one with SpectralColour.
 */
#include "tools/tintrax/core/Chromaticity.h"

#include "colour/SpectralColour.h"

#include <algorithm>
#include <cmath>

namespace {

// Twice the signed area of the triangle abc: positive when it turns anticlockwise.
double Cross(const CColourPoint& a, const CColourPoint& b, const CColourPoint& c) {
    return (b.m_x - a.m_x) * (c.m_y - a.m_y) - (b.m_y - a.m_y) * (c.m_x - a.m_x);
}

// Chromaticities are given to four decimals; a triangle thinner than that is a line.
constexpr double kFlatArea = 1e-8;

} // namespace

// A zero m_sum marks a wavelength for which the table gives no light; its chromaticity is then
// undefined, so nothing is returned.
std::optional<CColourPoint> SpectralPoint(double wavelengthNm) {
    CColour colour{CColourSpace()};
    colour.SetWavelength(wavelengthNm);
    if (colour.m_sum == 0)
        return std::nullopt;
    return CColourPoint(colour.m_x, colour.m_y);
}

bool Collinear(const CColourPoint& a, const CColourPoint& b, const CColourPoint& c) {
    // A NaN area is no triangle either.
    return !(std::abs(Cross(a, b, c)) > kFlatArea);
}

bool InsideTriangle(const CColourPoint& p, const CColourPoint& a, const CColourPoint& b,
                    const CColourPoint& c) {
    // p is inside when the three signed areas never disagree in sign; a zero, meaning p is on an
    // edge, agrees with either sign. Triangle (0,0), (1,0), (0,1) with p = (0.2, 0.2) gives 0.2,
    // 0.6 and 0.2, so p is inside.
    const double ab = Cross(a, b, p), bc = Cross(b, c, p), ca = Cross(c, a, p);
    const bool anyNegative = ab < 0 || bc < 0 || ca < 0;
    const bool anyPositive = ab > 0 || bc > 0 || ca > 0;
    return !(anyNegative && anyPositive);
}

std::vector<double> BellWavelengths(int count, double bottom, double top) {
    std::vector<double> wavelengths;
    for (int k = 0; k < count; ++k) {
        // With one bell the fraction is 0, so the bell sits at bottom; a count of 0 or less gives
        // no wavelengths.
        const double fraction = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
        wavelengths.push_back(fraction * (top - bottom) + bottom);
    }
    return wavelengths;
}

std::vector<ColourRef> PreviewBands(const ColourSettings& settings, int bells,
                                    const HighlightsShown& shown) {
    if (bells <= 0)
        return {};
    std::vector<ColourRef> bands(static_cast<std::size_t>(bells), 0);
    // With 1 bell and both highlights shown, the single band is set twice and keeps the tenor
    // colour. limit − low is then −1, which is clamped to 0 working bells.
    int low = 0, limit = bells;
    if (shown.treble) {
        bands.front() = settings.Colour(Highlight::Treble);
        low = 1;
    }
    if (shown.tenor) {
        bands.back() = settings.Colour(Highlight::Tenor);
        limit = bells - 1;
    }
    const CColourSpace space = settings.Space();
    const GamutEdges edges(space);
    const std::vector<double> wavelengths = BellWavelengths(
        std::max(limit - low, 0), settings.Get(Setting::Bottom), settings.Get(Setting::Top));
    for (std::size_t k = 0; k < wavelengths.size(); ++k)
        bands[low + k] =
            SpectralColour(wavelengths[k], space, edges, settings.Get(Setting::Intensity),
                           settings.Get(Setting::Gamma));
    return bands;
}

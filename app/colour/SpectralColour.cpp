#include "colour/SpectralColour.h"

#include <cmath>

namespace {

// Replaces (x, y) by the crossing of `edge` with the line from (x, y) to the white point.
// Parallel lines leave the point where it is.
void PullTowardsWhite(const CLine& edge, const CColourPoint& white, double& x, double& y) {
    const CLine towardsWhite(x, y, white.m_x, white.m_y);
    towardsWhite.Intersect(edge, x, y);
}

// Scales the three bytes of a colour by numerator / 20, truncating each.
ColourRef Dim(ColourRef colour, int twentieths) {
    const auto scale = [twentieths](std::uint32_t byte) {
        return static_cast<std::uint32_t>(std::trunc(byte * (twentieths / 20.0)));
    };
    return MakeColourRef(scale(RedOf(colour)), scale(GreenOf(colour)), scale(BlueOf(colour)));
}

// Fades the colour to black in 20 one-nanometre steps below 460 nm and above 620 nm; black
// from 440 nm down and from 640 nm up.
ColourRef FadeEnds(ColourRef colour, double wavelengthNm) {
    if (wavelengthNm <= 440 || wavelengthNm >= 640)
        return 0;
    const int whole = static_cast<int>(std::trunc(wavelengthNm)); // 440 … 639 here
    if (wavelengthNm < 460)
        colour = Dim(colour, std::abs(whole - 440));
    if (wavelengthNm > 620)
        colour = Dim(colour, std::abs(whole - 640));
    return colour;
}

} // namespace

GamutEdges::GamutEdges(const CColourSpace& space)
    : rg(space.m_red.m_x, space.m_red.m_y, space.m_green.m_x, space.m_green.m_y),
      gb(space.m_green.m_x, space.m_green.m_y, space.m_blue.m_x, space.m_blue.m_y),
      rb(space.m_red.m_x, space.m_red.m_y, space.m_blue.m_x, space.m_blue.m_y) {}

void ClipToGamut(const GamutEdges& edges, const CColourPoint& white, double& x, double& y) {
    if (x == 0 || y == 0)
        return;
    // Primaries laid out as usual: red right, green top, blue bottom left. Each test sees the
    // point as the tests before it left it.
    if (edges.rb.HasBelow(x, y))
        PullTowardsWhite(edges.rb, white, x, y);
    if (edges.rg.HasAbove(x, y))
        PullTowardsWhite(edges.rg, white, x, y);
    if (edges.gb.HasAbove(x, y))
        PullTowardsWhite(edges.gb, white, x, y);
}

ColourRef SpectralColour(double wavelengthNm, const CColourSpace& space, double intensity,
                         double gamma) {
    return SpectralColour(wavelengthNm, space, GamutEdges(space), intensity, gamma);
}

ColourRef SpectralColour(double wavelengthNm, const CColourSpace& space, const GamutEdges& edges,
                         double intensity, double gamma) {
    // Also keeps a wavelength that is no number away from the integer conversions below.
    if (!std::isfinite(wavelengthNm))
        return 0;
    CColour spectral(space);
    spectral.SetWavelength(wavelengthNm);
    double x = spectral.m_x, y = spectral.m_y;
    ClipToGamut(edges, space.m_white, x, y);
    const CColour clipped(x, y, spectral.m_Y, space);
    return FadeEnds(clipped.ToRGB(intensity, gamma), wavelengthNm);
}

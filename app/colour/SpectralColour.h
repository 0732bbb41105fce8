#pragma once

#include "colour/Colour.h"
#include "colour/ColourSpace.h"
#include "colour/Line.h"

// The three edges of a colour space's triangle of primaries, built once per colour space.
struct GamutEdges {
    explicit GamutEdges(const CColourSpace& space);

    CLine rg; // red primary to green primary
    CLine gb; // green primary to blue primary
    CLine rb; // red primary to blue primary
};

// Pulls a chromaticity that lies outside the triangle onto its edge, along the line towards
// the white point. A point with x or y of 0 is left alone.
void ClipToGamut(const GamutEdges& edges, const CColourPoint& white, double& x, double& y);

// The display colour of a wavelength of light, 0x00BBGGRR: spectral lookup, gamut clip,
// matrix, gamma and intensity, then the fade to black towards 440 nm and 640 nm. In the default
// space at intensity 1.23 and gamma 2.2: 460 nm → (0, 66, 255), 540 nm → (148, 255, 0).
ColourRef SpectralColour(double wavelengthNm, const CColourSpace& space, double intensity,
                         double gamma);
// The same with the edges prepared beforehand, for converting many wavelengths in one space.
ColourRef SpectralColour(double wavelengthNm, const CColourSpace& space, const GamutEdges& edges,
                         double intensity, double gamma);

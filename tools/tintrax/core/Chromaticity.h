#pragma once

// Chromaticity geometry for the colour tool: where a wavelength lies on the CIE xy diagram,
// where the braid's bells lie on the spectrum, and the colours of their bands.

#include "tools/tintrax/core/ColourSettings.h"

#include <optional>
#include <vector>

// The chromaticity of light of one wavelength, from the colour model's CIE 1964 10° table;
// nothing where the table gives no light (outside 380 … 775 nm, and at 775 nm itself).
// 555 nm → (0.3812, 0.6182).
std::optional<CColourPoint> SpectralPoint(double wavelengthNm);

// True when the three points lie on one straight line (or two of them coincide), within a
// small tolerance: such primaries enclose no colours.
bool Collinear(const CColourPoint& a, const CColourPoint& b, const CColourPoint& c);

// True when `p` lies inside the triangle abc or on its edges, whichever way round it turns.
bool InsideTriangle(const CColourPoint& p, const CColourPoint& a, const CColourPoint& b,
                    const CColourPoint& c);

// The wavelengths of `count` working bells as the braid spaces them: evenly from `bottom` to
// `top`, a single bell at `bottom`. 3 bells, 460 … 620 → 460, 540, 620.
std::vector<double> BellWavelengths(int count, double bottom, double top);

// The bands of `bells` bells in rounds, first to last, as the braid colours them: the treble
// and tenor in their highlight colours when shown, the working bells through SpectralColour.
// No bells (or fewer) gives no bands.
std::vector<ColourRef> PreviewBands(const ColourSettings& settings, int bells,
                                    const HighlightsShown& shown);

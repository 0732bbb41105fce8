#include "colour/Colour.h"

#include "colour/SpectralTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Linear components of a chromaticity in one colour space, before gamma.
struct LinearRGB {
    double r;
    double g;
    double b;
};

// The XYZ-to-RGB matrix of the space applied to the chromaticity (x, y, z), each row scaled
// so that the white point maps to equal components.
LinearRGB ApplyMatrix(const CColourSpace& space, double x, double y, double z) {
    const double xr = space.m_red.m_x, yr = space.m_red.m_y, zr = 1 - xr - yr;
    const double xg = space.m_green.m_x, yg = space.m_green.m_y, zg = 1 - xg - yg;
    const double xb = space.m_blue.m_x, yb = space.m_blue.m_y, zb = 1 - xb - yb;
    const double xw = space.m_white.m_x, yw = space.m_white.m_y, zw = 1 - xw - yw;

    const double rx = yg * zb - yb * zg, ry = xb * zg - xg * zb, rz = xg * yb - xb * yg;
    const double gx = yb * zr - yr * zb, gy = xr * zb - xb * zr, gz = xb * yr - xr * yb;
    const double bx = yr * zg - yg * zr, by = xg * zr - xr * zg, bz = xr * yg - xg * yr;

    const double rw = (rx * xw + ry * yw + rz * zw) / yw;
    const double gw = (gx * xw + gy * yw + gz * zw) / yw;
    const double bw = (bx * xw + by * yw + bz * zw) / yw;

    return {(rx * x + ry * y + rz * z) / rw, (gx * x + gy * y + gz * z) / gw,
            (bx * x + by * y + bz * z) / bw};
}

// Lifts all three components by the most negative one, so none stays below zero.
void Desaturate(LinearRGB& c) {
    double w = std::min(0.0, c.r);
    w = std::min(w, c.g);
    w = std::min(w, c.b);
    w = -w;
    if (w > 0) {
        c.r += w;
        c.g += w;
        c.b += w;
    }
}

// The display's transfer curve: a power of 1 / gamma, or the BT.709 curve when gamma is 0.
double ApplyGamma(double c, double gamma) {
    if (gamma != 0)
        return std::pow(c, 1 / gamma);
    if (c < 0.018)
        return ((1.099 * std::pow(0.018, 0.45) - 0.099) / 0.018) * c;
    return 1.099 * std::pow(c, 0.45) - 0.099;
}

// One component as a byte, saturating at both ends. A component that is no number (from a
// degenerate colour space) becomes 0 rather than reaching the integer conversion.
std::uint32_t ToByte(double c, double intensity) {
    double v = c * 255 * intensity + 0.5;
    if (v > 255)
        v = 255;
    if (!(v >= 0))
        v = 0;
    return static_cast<std::uint32_t>(v);
}

} // namespace

CColour::CColour(const CColourSpace& space) : m_space(space) {}

CColour::CColour(double x, double y, double Y, const CColourSpace& space)
    : m_X(y != 0 ? x / y * Y : 0.0), m_Y(Y), m_Z(y != 0 && Y != 0 ? (1 - x - y) / y * Y : 0.0),
      m_x(x), m_y(y), m_z(x == 0 && y == 0 ? 0.0 : 1 - x - y), m_sum(m_X + m_Y + m_Z),
      m_space(space) {}

void CColour::SetWavelength(double wavelengthNm) {
    m_X = m_Y = m_Z = 0.0;
    // The upper bound is 775, not 780, so every lookup inside the range has a next row.
    if (wavelengthNm >= 380.0 && wavelengthNm <= 775.0) {
        // Rounding first lets a wavelength just below a table point use that point's row.
        const int k = (static_cast<int>(std::trunc(wavelengthNm + 0.5)) - 380) / 5;
        const double t = (wavelengthNm - (colour::kSpectralFirstNm + 5 * k)) / 5;
        const colour::SpectralRow& row = colour::kSpectralTable[k];
        const colour::SpectralRow& next = colour::kSpectralTable[k + 1];
        m_X = row.x + (next.x - row.x) * t;
        m_Y = row.y + (next.y - row.y) * t;
        m_Z = row.z + (next.z - row.z) * t;
    }
    m_sum = m_X + m_Y + m_Z;
    if (m_sum == 0) {
        m_x = m_y = m_z = 0.0;
        return;
    }
    m_x = m_X / m_sum;
    m_y = m_Y / m_sum;
    m_z = m_Z / m_sum;
}

ColourRef CColour::ToRGB(double intensity, double gamma) const {
    LinearRGB c = ApplyMatrix(m_space, m_x, m_y, m_z);
    Desaturate(c);
    return MakeColourRef(ToByte(ApplyGamma(c.r, gamma), intensity),
                         ToByte(ApplyGamma(c.g, gamma), intensity),
                         ToByte(ApplyGamma(c.b, gamma), intensity));
}

#pragma once

// A chromaticity point in the CIE xy plane.
class CColourPoint {
public:
    CColourPoint(double x = 0.0, double y = 0.0) : m_x(x), m_y(y) {}

    double m_x; // chromaticity x
    double m_y; // chromaticity y
};

// A display's colour space: three primaries and the white point, as chromaticities.
class CColourSpace {
public:
    CColourSpace() = default;
    CColourSpace(const CColourPoint& red, const CColourPoint& green, const CColourPoint& blue,
                 const CColourPoint& white)
        : m_red(red), m_green(green), m_blue(blue), m_white(white) {}

    CColourPoint m_red;   // red primary
    CColourPoint m_green; // green primary
    CColourPoint m_blue;  // blue primary
    CColourPoint m_white; // white point
};

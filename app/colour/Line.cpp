/*
 * Works out a line's slope and intercept once, at construction, so the side tests and Intersect
 * only multiply and compare. A vertical line keeps x1 for Intersect instead.
 */
#include "colour/Line.h"

#include <limits>

CLine::CLine(double x1, double y1, double x2, double y2)
    : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_slope(0.0), m_intercept(0.0), m_dx(x2 - x1),
      m_dy(y2 - y1) {
    if (IsVertical()) {
        // No slope to divide out; the vertical cases of Intersect use x1 instead.
        m_slope = std::numeric_limits<double>::infinity();
        m_intercept = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    m_slope = m_dy / m_dx;
    m_intercept = y1 - m_slope * x1;
}

bool CLine::Intersect(const CLine& other, double& x, double& y) const {
    if (IsVertical() || other.IsVertical()) {
        // Two vertical lines return false whatever their x, leaving x and y untouched.
        if (IsVertical() && other.IsVertical())
            return false;
        const CLine& upright = IsVertical() ? *this : other;
        const CLine& sloped = IsVertical() ? other : *this;
        x = upright.m_x1;
        y = sloped.m_slope * x + sloped.m_intercept;
        return true;
    }
    const double a = m_slope, d = m_intercept;             // this line
    const double b = other.m_slope, c = other.m_intercept; // the other line
    const double diff = a - b;
    if (diff == 0.0)
        return false;
    // Solving a·x + d = b·x + c gives x = (c − d) / (a − b), and y = a·x + d simplifies to (c·a −
    // d·b) / (a − b).
    x = (c - d) / diff;
    y = (c * a - d * b) / diff;
    return true;
}

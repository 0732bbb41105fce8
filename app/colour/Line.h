#pragma once

// A straight line y = slope × x + intercept through two chromaticity points. A line whose two
// points share their x is vertical: its slope is infinite, and `Intersect` treats it as x = x1.
class CLine {
public:
    CLine(double x1, double y1, double x2, double y2);

    // The crossing with `other` into x and y; false, leaving them unchanged, when the lines are
    // parallel. y = x (0, 0)–(1, 1) with y = 1 − x (0, 1)–(1, 0) → true, (0.5, 0.5).
    bool Intersect(const CLine& other, double& x, double& y) const;

    // True when (x, y) lies strictly below the line; never for a vertical line, which has no
    // below.
    bool HasBelow(double x, double y) const {
        return !IsVertical() && y < m_slope * x + m_intercept;
    }
    // True when (x, y) lies strictly above the line; never for a vertical line.
    bool HasAbove(double x, double y) const {
        return !IsVertical() && y > m_slope * x + m_intercept;
    }
    // True when both points share their x.
    bool IsVertical() const { return m_dx == 0.0; }

    double m_x1;        // first point
    double m_y1;        //
    double m_x2;        // second point
    double m_y2;        //
    double m_slope;     // (y2 − y1) / (x2 − x1); infinite or NaN for a vertical line
    double m_intercept; // y1 − slope × x1
    double m_dx;        // x2 − x1
    double m_dy;        // y2 − y1
};

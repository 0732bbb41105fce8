#pragma once

// The CIE 1964 xy chromaticity diagram: the spectral locus with wavelength marks, the triangle
// of the primaries with the white point, and the bells' wavelengths as dots on the locus. The
// four points of the colour space can be dragged with the mouse.

#include "colour/Colour.h"
#include "colour/ColourSpace.h"

#include <QWidget>

#include <vector>

class CChromaticityDiagram : public QWidget {
    Q_OBJECT

public:
    enum Point { Red, Green, Blue, White, None }; // the colour space's points, in its order

    explicit CChromaticityDiagram(QWidget* parent = nullptr);

    void SetSpace(const CColourSpace& space); // repaints
    // The bells' wavelengths with the colours of their bands, first bell first; repaints.
    void SetBells(std::vector<double> wavelengths, std::vector<ColourRef> colours);

    QPointF ToWidget(const CColourPoint& point) const;   // chromaticity → widget position
    CColourPoint FromWidget(const QPointF& place) const; // widget position → chromaticity
    Point PointNear(const QPointF& place) const;         // the point within grabbing reach

    QSize sizeHint() const override { return {420, 440}; }
    QSize minimumSizeHint() const override { return {220, 230}; }

signals:
    void pointDragged(int point, double x, double y); // a Point moved to (x, y)

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF Plot() const; // the area of x 0 … 0.8, y 0 … 0.9
    // The unit vector from the middle of the diagram towards `at`, for ticks and labels that
    // point outwards.
    QPointF AwayFromTheMiddle(const QPointF& at) const;
    const CColourPoint& PointOf(Point point) const;
    void PaintGrid(QPainter& painter) const;
    void PaintLocus(QPainter& painter) const;
    void PaintSpace(QPainter& painter) const;
    void PaintBells(QPainter& painter) const;

    CColourSpace m_space;                 // primaries and white point as set
    std::vector<double> m_wavelengths;    // the bells' wavelengths, nm
    std::vector<ColourRef> m_bellColours; // their bands' colours
    Point m_dragging = None;              // the point under the mouse button
};

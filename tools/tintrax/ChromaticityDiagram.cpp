/*
 * Draws the chromaticity plane: a grid to x 0.8 and y 0.9, and the spectral locus closed by its
 * line of purples, with wavelength ticks. It also draws the triangle of m_space's red, green and
 * blue with the white point, and each bell's wavelength as a dot in its colour. Plot fixes a
 * square-unit rectangle that ToWidget and FromWidget both map through, so painting and hit-testing
 * share one geometry. A left press puts the nearest marker within 10 px into m_dragging, moves
 * emit pointDragged with clamped coordinates without touching m_space, and release ends the drag;
 * new values arrive only through SetSpace.
 */
#include "tools/tintrax/ChromaticityDiagram.h"

#include "tools/tintrax/BandPreview.h"
#include "tools/tintrax/core/Chromaticity.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxX = 0.8;        // the plot's right edge
constexpr double kMaxY = 0.9;        // its top edge
constexpr double kGrabRadius = 10.0; // pixels within which a point can be taken
// The table's values are rounded to four decimals: below 390 nm and above 720 nm so few digits
// are left that the points stray from the locus (from 760 nm every point is (1, 0)).
constexpr double kLocusFirstNm = 390.0;
constexpr double kLocusLastNm = 720.0;
constexpr double kFar = 1e5; // farther than any screen, nearer than overflow

// Wavelength marks along the locus: a tick every 10 nm from 450 to 630, labelled every 20 nm,
// and a label at the red end.
constexpr int kLabelled[] = {460, 480, 500, 520, 540, 560, 580, 600, 620, 700};

// Lets PointNear skip a marker with a non-number coordinate, so such a marker can never be taken
// for a drag.
bool Finite(const CColourPoint& p) {
    return std::isfinite(p.m_x) && std::isfinite(p.m_y);
}

// Keeps a position that is far out (or no number) within reach of the painter.
QPointF Tame(QPointF p) {
    // NaN or infinity goes to 0, and anything beyond ±1e5 goes to the bound; a point at x = 1e9
    // draws off-screen at 1e5.
    const auto tame = [](double v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0; };
    return {tame(p.x()), tame(p.y())};
}

} // namespace

CChromaticityDiagram::CChromaticityDiagram(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent sees
    // only drags.
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
}

void CChromaticityDiagram::SetSpace(const CColourSpace& space) {
    m_space = space;
    update();
}

void CChromaticityDiagram::SetBells(std::vector<double> wavelengths,
                                    std::vector<ColourRef> colours) {
    m_wavelengths = std::move(wavelengths);
    m_bellColours = std::move(colours);
    update();
}

QRectF CChromaticityDiagram::Plot() const {
    // Square units, fitted into the widget with room for the axis labels.
    const QRectF room = QRectF(rect()).adjusted(46, 12, -12, -28);
    // Pixels per unit is the smaller of the two fits, so both axes share one scale. For example, a
    // 400×300 room gives min(500, 333) = 333, and a plot 267 wide and 300 high. The floor of 1
    // keeps the plot non-empty in a tiny widget, since FromWidget divides by its size.
    const double scale = std::max(1.0, std::min(room.width() / kMaxX, room.height() / kMaxY));
    // Anchored at the room's bottom-left, so any spare width is left on the right.
    return {room.left(), room.bottom() - kMaxY * scale, kMaxX * scale, kMaxY * scale};
}

QPointF CChromaticityDiagram::ToWidget(const CColourPoint& point) const {
    const QRectF plot = Plot();
    // y is flipped, because widget rows grow downward while chromaticity y grows upward.
    return Tame({plot.left() + point.m_x / kMaxX * plot.width(),
                 plot.bottom() - point.m_y / kMaxY * plot.height()});
}

QPointF CChromaticityDiagram::AwayFromTheMiddle(const QPointF& at) const {
    // (0.33, 0.33) serves as the middle. A point exactly there has no direction, so straight down
    // in the widget is used.
    const QPointF out = at - ToWidget({0.33, 0.33});
    const double length = std::hypot(out.x(), out.y());
    return length > 0 ? out / length : QPointF(0, 1);
}

// The inverse of ToWidget, without Tame. A place outside the plot gives values outside 0..0.8 and
// 0..0.9, which mouseMoveEvent clamps.
CColourPoint CChromaticityDiagram::FromWidget(const QPointF& place) const {
    const QRectF plot = Plot();
    return {(place.x() - plot.left()) / plot.width() * kMaxX,
            (plot.bottom() - place.y()) / plot.height() * kMaxY};
}

// White and None both fall to the default and give the white point.
const CColourPoint& CChromaticityDiagram::PointOf(Point point) const {
    switch (point) {
    case Red:
        return m_space.m_red;
    case Green:
        return m_space.m_green;
    case Blue:
        return m_space.m_blue;
    default:
        return m_space.m_white;
    }
}

CChromaticityDiagram::Point CChromaticityDiagram::PointNear(const QPointF& place) const {
    // The white point first: it often sits close to an edge and is the smaller target.
    Point nearest = None;
    // Starting from the grab radius means only a marker strictly nearer than 10 px can be taken.
    // Ties go to the marker checked first, since a later one must be strictly closer.
    double best = kGrabRadius;
    for (Point p : {White, Red, Green, Blue}) {
        if (!Finite(PointOf(p)))
            continue;
        const double distance = QLineF(place, ToWidget(PointOf(p))).length();
        if (distance < best) {
            best = distance;
            nearest = p;
        }
    }
    return nearest;
}

void CChromaticityDiagram::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the drag, so a right press during a left drag ends it.
    m_dragging = event->button() == Qt::LeftButton ? PointNear(event->position()) : None;
}

void CChromaticityDiagram::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging == None)
        return;
    const CColourPoint moved = FromWidget(event->position());
    // Keep to the diagram; the value model warns about points that are no colour.
    emit pointDragged(m_dragging, std::clamp(moved.m_x, 0.0, kMaxX),
                      std::clamp(moved.m_y, 0.0, kMaxY));
}

void CChromaticityDiagram::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = None;
}

void CChromaticityDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(250, 250, 246));
    // Painted back to front, so the bells' dots lie over the markers, the locus and the grid.
    PaintGrid(painter);
    PaintLocus(painter);
    PaintSpace(painter);
    PaintBells(painter);
}

void CChromaticityDiagram::PaintGrid(QPainter& painter) const {
    const QRectF plot = Plot();
    painter.setPen(QPen(QColor(220, 220, 214), 1));
    QFont small = painter.font();
    // Uses 0.8 of the current size with a 6 pt floor. The floor also covers a font sized in
    // pixels, whose pointSizeF is -1.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    // Vertical lines at x = 0.0..0.8 are labelled below the plot; the horizontal ones at y =
    // 0.0..0.9 are labelled to its left.
    for (int i = 0; i <= 8; ++i) {
        const double v = i / 10.0;
        const QPointF bottom = ToWidget({v, 0}), top = ToWidget({v, kMaxY});
        painter.setPen(QColor(220, 220, 214));
        painter.drawLine(bottom, top);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(bottom.x() - 15, plot.bottom() + 2, 30, 14), Qt::AlignCenter,
                         QString::number(v, 'f', 1));
    }
    for (int i = 0; i <= 9; ++i) {
        const double v = i / 10.0;
        const QPointF left = ToWidget({0, v}), right = ToWidget({kMaxX, v});
        painter.setPen(QColor(220, 220, 214));
        painter.drawLine(left, right);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(plot.left() - 32, left.y() - 7, 28, 14),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', 1));
    }
    painter.drawText(QRectF(plot.right() - 20, plot.bottom() + 12, 20, 14), Qt::AlignRight, "x");
    painter.drawText(QRectF(plot.left() + 4, plot.top(), 20, 14), Qt::AlignLeft, "y");
}

void CChromaticityDiagram::PaintLocus(QPainter& painter) const {
    QPainterPath locus;
    // One sample per nanometre, and wavelengths with no point are skipped. The first point found
    // starts the path, so no segment is drawn from the widget origin.
    for (double nm = kLocusFirstNm; nm <= kLocusLastNm; nm += 1.0) {
        const std::optional<CColourPoint> p = SpectralPoint(nm);
        if (!p)
            continue;
        if (locus.elementCount() == 0)
            locus.moveTo(ToWidget(*p));
        else
            locus.lineTo(ToWidget(*p));
    }
    locus.closeSubpath(); // the line of purples
    painter.setPen(QPen(QColor(60, 60, 70), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(locus);

    for (int nm = 450; nm <= 630; nm += 10) {
        const std::optional<CColourPoint> p = SpectralPoint(nm);
        if (!p)
            continue;
        const QPointF at = ToWidget(*p);
        // A 5 px tick on the side of the curve away from the middle.
        painter.drawLine(at, at + AwayFromTheMiddle(at) * 5);
    }
    painter.setPen(QColor(40, 40, 50));
    for (int nm : kLabelled) {
        const std::optional<CColourPoint> p = SpectralPoint(nm);
        if (!p)
            continue;
        const QPointF at = ToWidget(*p);
        // Labels stand 18 px out, beyond the 5 px ticks.
        const QPointF label = at + AwayFromTheMiddle(at) * 18;
        painter.drawText(QRectF(label.x() - 16, label.y() - 7, 32, 14), Qt::AlignCenter,
                         QString::number(nm));
    }
}

void CChromaticityDiagram::PaintSpace(QPainter& painter) const {
    const QPointF red = ToWidget(m_space.m_red), green = ToWidget(m_space.m_green),
                  blue = ToWidget(m_space.m_blue), white = ToWidget(m_space.m_white);
    painter.setPen(QPen(QColor(90, 90, 90), 1.2, Qt::DashLine));
    painter.setBrush(QColor(200, 200, 190, 60));
    // The fill is translucent (alpha 60), so the locus and grid show through the triangle.
    painter.drawPolygon(QPolygonF({red, green, blue}));

    struct Marker {
        QPointF at;
        QColor fill;
        const char* label;
    };
    const Marker markers[] = {{red, QColor(220, 40, 40), "R"},
                              {green, QColor(40, 170, 60), "G"},
                              {blue, QColor(50, 70, 220), "B"},
                              {white, QColor(255, 255, 255), "W"}};
    for (const Marker& m : markers) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(m.fill);
        painter.drawEllipse(m.at, 5.5, 5.5);
        // The label sits above and to the right of the marker, clear of its 5.5 px radius.
        painter.drawText(QRectF(m.at.x() + 6, m.at.y() - 18, 16, 14), Qt::AlignLeft, m.label);
    }
}

void CChromaticityDiagram::PaintBells(QPainter& painter) const {
    for (std::size_t k = 0; k < m_wavelengths.size(); ++k) {
        const double nm = m_wavelengths[k];
        const std::optional<CColourPoint> p = SpectralPoint(nm);
        // Dots are kept to the same 390–720 nm range the locus is drawn over.
        if (!p || !(nm >= kLocusFirstNm && nm <= kLocusLastNm))
            continue; // no light at this wavelength, or too little to place it
        // A bell with no colour given draws black (0).
        const ColourRef colour = k < m_bellColours.size() ? m_bellColours[k] : 0;
        painter.setPen(QPen(QColor(30, 30, 30), 0.8));
        painter.setBrush(ToQColor(colour));
        painter.drawEllipse(ToWidget(*p), 3.5, 3.5);
    }
}

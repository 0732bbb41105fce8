#include "diagrams/DiagramPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

namespace diagrams {

namespace {

constexpr double kProbeScale = 100; // measuring a face at 100 times its size

QColor Colour(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The face of `font` at `points` on the painter's device, whose units UsePoints made points.
QFont FaceAt(const QPainter& painter, Font font, double points) {
    QFont face(font == Font::Cells ? QStringLiteral("DejaVu Sans Mono")
                                   : QStringLiteral("DejaVu Sans"));
    face.setStyleHint(font == Font::Cells ? QFont::Monospace : QFont::SansSerif);
    face.setKerning(false);
    face.setHintingPreference(QFont::PreferNoHinting); // advances as the PDF draws them
    if (font == Font::Title)
        face.setBold(true);
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
    face.setPointSizeF(points * 72.0 / (dpi > 0 ? dpi : 72));
    return face;
}

// True when the device writes text for a viewer to lay out (an SVG picture), rather than
// placing each glyph itself.
bool ViewerLaysOutText(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::SVG;
}

// A row's symbols on its baseline, each centred in its cell counted from `corner`. Where Qt
// places the glyphs (PDF, printer, pictures) it takes each advance from a font at a rounded
// size: at cells of 11.49 points a symbol and its space came to 12.03, and by the eighth bell a
// row's numbers stood a third of a cell right of their cells, out from under the masks and past
// the column's edge. So each symbol is placed on its own; the spaces between stay gaps that a
// PDF reader turns back into spaces. An SVG viewer lays a row out at the exact size, so there
// the row stays one text with its spaces.
void PaintCells(QPainter& painter, const QFontMetricsF& metrics, const QString& row, QPointF corner,
                double cell) {
    if (ViewerLaysOutText(painter)) {
        painter.drawText(corner + QPointF(cell / 4, 0), row);
        return;
    }
    for (qsizetype k = 0; k < row.size(); ++k) {
        if (row[k].isSpace())
            continue;
        const QString symbol(row[k]);
        const double centre = corner.x() + static_cast<double>(k + 1) * cell / 2;
        painter.drawText(QPointF(centre - metrics.horizontalAdvance(symbol) / 2, corner.y()),
                         symbol);
    }
}

void PaintText(QPainter& painter, const Text& text) {
    QFont face = FaceAt(painter, text.font, text.size);
    QPointF at(text.at.x, text.at.y);
    const double cell = text.size * kCellPoints / kNumberPoints;
    if (text.font == Font::Cells) {
        // A symbol and a space fill one cell: the face is sized to make it so, whatever the
        // face's own advance, and each symbol is centred in its cell. The advance is measured
        // at a large size, where rounding to the device's pixels costs nothing.
        QFont probe = face;
        probe.setPointSizeF(face.pointSizeF() * kProbeScale);
        const double advance =
            QFontMetricsF(probe, painter.device()).horizontalAdvance('0') / kProbeScale;
        if (advance > 0)
            face.setPointSizeF(face.pointSizeF() * (cell / 2) / advance);
    }
    painter.setFont(face);
    const QFontMetricsF metrics(face, painter.device());
    const QString words = QString::fromStdString(text.text);
    at.ry() += metrics.capHeight() / 2;
    painter.setPen(Colour(text.colour));
    if (text.font == Font::Cells) {
        PaintCells(painter, metrics, words, at, cell);
        return;
    }
    const double width = metrics.horizontalAdvance(words);
    if (text.align == Align::Centre)
        at.rx() -= width / 2;
    else if (text.align == Align::Right)
        at.rx() -= width;
    painter.drawText(at, words);
}

} // namespace

void UsePoints(QPainter& painter, double originX, double originY) {
    const QPaintDevice* device = painter.device();
    const double scaleX = device != nullptr ? device->logicalDpiX() / 72.0 : 1.0;
    const double scaleY = device != nullptr ? device->logicalDpiY() / 72.0 : 1.0;
    painter.scale(scaleX, scaleY);
    painter.translate(-originX, -originY);
}

void PaintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Box& band : page.bands)
        painter.fillRect(QRectF(band.rect.x, band.rect.y, band.rect.width, band.rect.height),
                         Colour(band.fill));
    for (const Text& text : page.texts)
        PaintText(painter, text);
    for (const Box& mask : page.masks)
        painter.fillRect(QRectF(mask.rect.x, mask.rect.y, mask.rect.width, mask.rect.height),
                         Colour(mask.fill));
    painter.setBrush(Qt::NoBrush);
    for (const Line& line : page.lines) {
        QPen pen(Colour(line.colour), line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPolygonF points;
        for (const Point& point : line.points)
            points << QPointF(point.x, point.y);
        painter.drawPolyline(points);
    }
    for (const Circle& circle : page.circles) {
        painter.setPen(QPen(Colour(circle.colour), circle.width));
        painter.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius,
                            circle.radius);
    }
    painter.restore();
}

} // namespace diagrams

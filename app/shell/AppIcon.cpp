/*
 * Builds the application icon by drawing a rounded card with four coloured lines tracing plain
 * hunt on four bells, once for each of several pixel sizes. PlainHunt gives the bell in each place
 * row by row. Paint turns each bell's route through those rows into a thick round-capped line on a
 * 64-unit canvas scaled to the size. AppIcon gathers every size into one QIcon.
 */
#include "shell/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace {

constexpr int kBells = 4;
constexpr int kRows = 9;
constexpr double kCanvas = 64.0;                                 // the drawing's own units
constexpr std::array<double, kBells> kColumn = {14, 26, 38, 50}; // x of each place
constexpr double kTop = 6.0;                                     // y of the first row
constexpr double kRowStep = 6.5;                                 // y between rows
constexpr std::array<QRgb, kBells> kBand = {0xe8402f, 0xf2c230, 0x2fb5a3, 0x5a4fd6};

// Plain hunt on four: crosses and 14 in turn, from rounds.
std::array<std::array<int, kBells>, kRows> PlainHunt() {
    std::array<std::array<int, kBells>, kRows> rows{};
    rows[0] = {0, 1, 2, 3};
    for (int r = 1; r < kRows; ++r) {
        rows[r] = rows[r - 1];
        // Odd rows swap places 1-2 and 3-4, and even rows swap the middle pair. So rows[1] is
        // {1,0,3,2} and rows[2] is {1,3,0,2}.
        if (r % 2 == 1) {
            std::swap(rows[r][0], rows[r][1]);
            std::swap(rows[r][2], rows[r][3]);
        } else {
            std::swap(rows[r][1], rows[r][2]);
        }
    }
    return rows;
}

QPixmap Paint(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the 64-unit drawing onto the pixmap, so at size 32 each unit is half a pixel.
    painter.scale(size / kCanvas, size / kCanvas);
    painter.setPen(QPen(QColor(0x2a2a33), 2));
    painter.setBrush(QColor(0xfbfaf6));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    const auto rows = PlainHunt();
    for (int bell = kBells - 1; bell >= 0; --bell) { // the treble drawn last, on top
        QPainterPath path;
        for (int r = 0; r < kRows; ++r) {
            // Rows hold bells by place, so a bell's place is found by searching. Every row holds
            // each bell once, so the search always finds it.
            const auto place = std::find(rows[r].begin(), rows[r].end(), bell) - rows[r].begin();
            const QPointF point(kColumn[place], kTop + kRowStep * r);
            r == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        painter.setPen(QPen(QColor(kBand[bell]), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    return pixmap;
}

} // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(Paint(size));
    }
    return icon;
}

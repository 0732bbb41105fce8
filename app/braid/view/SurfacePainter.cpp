/*
 * Draws a surface whose rows form a ring starting at its origin, and resizes a surface in place,
 * keeping its bottom-left picture.
 */
#include "braid/view/SurfacePainter.h"

#include "platform/drawing/DrawingSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

void PaintSurface(QPainter& painter, const CDrawingSurface& surface) {
    const int width = surface.Width();
    const int height = surface.Height();
    const int origin = surface.Origin();
    if (width == 0 || height == 0)
        return;
    const auto* bits = reinterpret_cast<const uchar*>(surface.Bits());
    // Four bytes a pixel with no padding, the layout Format_RGB32 reads; the images wrap the
    // surface's memory without copying it.
    const qsizetype stride = qsizetype(width) * 4;
    const QImage upper(bits + origin * stride, width, height - origin, stride,
                       QImage::Format_RGB32);
    painter.drawImage(0, 0, upper);
    // With height 10 and origin 3, physical rows 3 … 9 go to y 0 … 6 and rows 0 … 2 go to y 7 … 9;
    // origin 0 needs the first blit only.
    if (origin > 0) {
        const QImage lower(bits, width, origin, stride, QImage::Format_RGB32);
        painter.drawImage(0, height - origin, lower);
    }
}

void ResizeKeepingPicture(CDrawingSurface& surface, int width, int height) {
    if (width == surface.Width() && height == surface.Height())
        return;
    CDrawingSurface resized(width, height);
    const int rows = std::min(height, surface.Height());
    const int columns = std::min(width, surface.Width());
    // Height 10 to 6: old rows 4 … 9 land at 0 … 5. Height 10 to 14: old rows 0 … 9 land at 4 …
    // 13.
    const int from = surface.Height() - rows; // the first row kept
    const int to = height - rows;             // where it goes
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            resized.SetPixelV(x, to + y, surface.Pixel(x, from + y));
    surface = std::move(resized);
}

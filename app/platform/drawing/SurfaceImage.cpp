/*
 * Copies a surface's rows into a new RGB32 image in logical order, unwinding the ring so that the
 * image's top row is logical row 0.
 */
#include "platform/drawing/SurfaceImage.h"

#include "platform/drawing/DrawingSurface.h"

#include <cstring>

QImage SurfaceImage(const CDrawingSurface& surface) {
    QImage image(surface.Width(), surface.Height(), QImage::Format_RGB32);
    // A zero-size surface gives a null image, which also keeps the modulo below from dividing by
    // zero.
    if (image.isNull())
        return image;
    const std::size_t rowBytes = static_cast<std::size_t>(surface.Width()) * 4;
    for (int y = 0; y < surface.Height(); ++y) {
        const int physical = (surface.Origin() + y) % surface.Height();
        std::memcpy(image.scanLine(y),
                    surface.Bits() + static_cast<std::size_t>(physical) * surface.Width(),
                    rowBytes);
    }
    return image;
}

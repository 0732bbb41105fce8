#pragma once

// A drawing surface as a picture, for writing it out or showing it scaled.

#include <QImage>

class CDrawingSurface;

// The surface's logical rows, top first, as the braid view paints them. A null image when there
// is no memory for it.
QImage SurfaceImage(const CDrawingSurface& surface);

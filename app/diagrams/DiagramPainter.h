#pragma once

// One painter for every output of a diagram: the PDF, the SVG, the printer and the print
// preview all draw a laid-out page through this, as vectors and text runs only.

#include "diagrams/DiagramLayout.h"

class QPainter;

namespace diagrams {

// Paints `page` with `painter`, whose units must be points from the page's top left corner
// (see PointsTransform). Each row is one text run in a monospaced face sized so that a symbol
// and a space fill one cell.
void PaintPage(QPainter& painter, const Page& page);

// Scales `painter` so its units are points on a device of its own resolution, with `origin`
// (in points) at the device's top left corner.
void UsePoints(QPainter& painter, double originX = 0, double originY = 0);

} // namespace diagrams

#pragma once

class CDrawingSurface;
class QPainter;

// Paints `surface` at the painter's origin: its ring of rows takes two blits, the physical rows
// from the origin down first, then the rows above the origin below them.
void PaintSurface(QPainter& painter, const CDrawingSurface& surface);

// Resizes `surface` to width × height keeping the picture anchored at the top left, as a
// window's pixels stay where they are when it is resized; new area is white.
void ResizeKeepingPicture(CDrawingSurface& surface, int width, int height);

#pragma once

class CDrawingSurface;
class QPainter;

// Paints `surface` at the painter's origin: its ring of rows takes two blits, the physical rows
// from the origin down first, then the rows above the origin below them.
void PaintSurface(QPainter& painter, const CDrawingSurface& surface);

// Resizes `surface` to width × height keeping the picture anchored at its bottom left, where the
// braid draws its newest row: a taller surface opens white space above the oldest row, a
// lower one drops the oldest rows, and the rows drawn next join on below the newest. New
// columns at the right are white.
void ResizeKeepingPicture(CDrawingSurface& surface, int width, int height);

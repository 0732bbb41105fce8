#pragma once

#include <cstdint>
#include <vector>

// A pixel surface that stands in for a window's device context. Rows are kept in a ring: a
// scroll up by one row moves the origin rather than the pixels, so it costs one row whatever
// the height. Colours in and out are 0x00BBGGRR; coordinates are logical, (0, 0) top left.
//
// The pixels are stored as 0xFFRRGGBB so that a 32-bit RGB image can wrap Bits() without a
// copy. Physical row Origin() holds logical row 0; a view paints physical rows
// [Origin(), Height()) at the top and then [0, Origin()).
class CDrawingSurface {
public:
    CDrawingSurface(int width = 0, int height = 0);

    // Resizes to width × height (negative counts as 0), fills white and resets the origin.
    void Resize(int width, int height);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Sets one pixel; pixels outside the surface are ignored.
    void SetPixelV(int x, int y, std::uint32_t colour);
    // Sets pixels x0 … x1 − 1 of logical row y, clipped to the surface.
    void FillSpan(int x0, int x1, int y, std::uint32_t colour);
    // Moves the picture by (dx, dy); the area it leaves keeps its previous pixels. (0, −1) is
    // the braid's scroll: the top row is lost and the bottom row stays as it was.
    void ScrollDC(int dx, int dy);
    // Sets every pixel.
    void Fill(std::uint32_t colour);

    // The pixel at logical (x, y) as 0x00BBGGRR; 0 outside the surface.
    std::uint32_t Pixel(int x, int y) const;
    // Physical row that holds logical row 0.
    int Origin() const { return m_nOrigin; }
    // Physical rows top to bottom, 0xFFRRGGBB per pixel, Width() × 4 bytes per row.
    const std::uint32_t* Bits() const { return m_pixels.data(); }

private:
    std::uint32_t* Row(int y);             // first pixel of logical row y
    const std::uint32_t* Row(int y) const; //
    void ScrollUpOneRow();                 // the braid's scroll, by moving the origin
    void ScrollGeneral(int dx, int dy);    // any other move, by copying

    int m_nWidth = 0;                    // pixels per row
    int m_nHeight = 0;                   // rows
    int m_nOrigin = 0;                   // physical row of logical row 0
    std::vector<std::uint32_t> m_pixels; // physical rows, 0xFFRRGGBB
};

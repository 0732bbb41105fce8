#pragma once

#include <algorithm>
#include <cstddef>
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
    // Sets pixels x0 … x1 − 1 of logical row y, clipped to the surface. (Inline: the braid
    // calls it once per band, thousands of times a change at zoom 1.)
    void FillSpan(int x0, int x1, int y, std::uint32_t colour) {
        if (y < 0 || y >= m_nHeight)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, m_nWidth);
        if (x0 >= x1)
            return;
        std::uint32_t* row = Row(y);
        std::fill(row + x0, row + x1, ToStored(colour));
    }
    // Lays `count` premultiplied 0xAARRGGBB pixels over logical row y from pixel x, clipped to
    // the surface: each pixel as Over says.
    void BlendSpan(int x, int y, const std::uint32_t* pixels, int count);
    // Premultiplied `source` over the stored pixel `below` (0xFFRRGGBB), channel by channel:
    // source + below × (255 − alpha) / 255, rounded.
    static std::uint32_t Over(std::uint32_t source, std::uint32_t below) {
        const std::uint32_t keep = 255 - (source >> 24);
        if (keep == 255)
            return below;
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t scaled = ((below >> shift) & 0xFF) * keep + 127;
            const std::uint32_t channel = ((source >> shift) & 0xFF) + scaled / 255;
            out |= std::min<std::uint32_t>(channel, 255) << shift;
        }
        return out;
    }
    // Moves the picture by (dx, dy); the area it leaves keeps its previous pixels. (0, −1) is
    // the braid's scroll: the top row is lost and the bottom row stays as it was.
    void ScrollDC(int dx, int dy);
    // Sets every pixel.
    void Fill(std::uint32_t colour);

    // The pixel at logical (x, y) as 0x00BBGGRR; 0 outside the surface.
    std::uint32_t Pixel(int x, int y) const;
    // Physical row that holds logical row 0.
    int Origin() const { return m_nOrigin; }
    // Rows the picture has moved up since the surface was made or last resized: how a viewer
    // knows which rows at the bottom are new since it last looked.
    std::int64_t RowsScrolled() const { return m_nScrolled; }
    // Copies logical row sourceY of `source` into logical row y, as far as both are wide.
    void CopyRow(const CDrawingSurface& source, int sourceY, int y);
    // Physical rows top to bottom, 0xFFRRGGBB per pixel, Width() × 4 bytes per row.
    const std::uint32_t* Bits() const { return m_pixels.data(); }

    // 0x00BBGGRR (a colour value) → 0xFFRRGGBB (a stored pixel).
    static std::uint32_t ToStored(std::uint32_t colour) {
        return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    }

private:
    // Physical row of logical row y, 0 ≤ y < height: the origin and y both lie in [0, height),
    // so one subtraction wraps without a division.
    int PhysicalRow(int y) const {
        const int physical = m_nOrigin + y;
        return physical >= m_nHeight ? physical - m_nHeight : physical;
    }
    std::uint32_t* Row(int y) { // first pixel of logical row y
        return m_pixels.data() + static_cast<std::size_t>(PhysicalRow(y)) * m_nWidth;
    }
    const std::uint32_t* Row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(PhysicalRow(y)) * m_nWidth;
    }
    void ScrollUpOneRow();              // the braid's scroll, by moving the origin
    void ScrollGeneral(int dx, int dy); // any other move, by copying

    int m_nWidth = 0;                    // pixels per row
    int m_nHeight = 0;                   // rows
    int m_nOrigin = 0;                   // physical row of logical row 0
    std::int64_t m_nScrolled = 0;        // rows moved up in all
    std::vector<std::uint32_t> m_pixels; // physical rows, 0xFFRRGGBB
};

/*
 * Implements the ring of rows. Every access to a logical row goes through Row, which offsets it by
 * the origin, so a scroll up by one row only advances m_nOrigin and refreshes one row, while any
 * other scroll copies from a snapshot. Colours are converted to stored form on the way in and back
 * by FromStored on the way out.
 */
#include "platform/drawing/DrawingSurface.h"

#include <algorithm>
#include <cstdint>

namespace {

// White as a colour value; Resize fills the surface with it.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// 0xFFRRGGBB (a stored pixel) → 0x00BBGGRR (a colour value).
std::uint32_t FromStored(std::uint32_t pixel) {
    // For example 0xFF112233 gives red 0x11, green 0x22, blue 0x33 and the colour 0x00332211.
    const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF,
                        blue = pixel & 0xFF;
    return red | (green << 8) | (blue << 16);
}

} // namespace

CDrawingSurface::CDrawingSurface(int width, int height) {
    Resize(width, height);
}

void CDrawingSurface::Resize(int width, int height) {
    m_nWidth = std::max(width, 0);
    m_nHeight = std::max(height, 0);
    m_nOrigin = 0;
    m_nScrolled = 0;
    // The size_t product keeps width × height from overflowing int; resetting the origin with the
    // fill keeps Row valid for the new height.
    m_pixels.assign(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight),
                    CDrawingSurface::ToStored(kWhite));
}

void CDrawingSurface::SetPixelV(int x, int y, std::uint32_t colour) {
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return;
    Row(y)[x] = CDrawingSurface::ToStored(colour);
}

void CDrawingSurface::BlendSpan(int x, int y, const std::uint32_t* pixels, int count) {
    if (y < 0 || y >= m_nHeight)
        return;
    const int from = std::max(x, 0);
    // x = −3 and count 10 on a 5-wide surface lay columns 0 to 4 from pixels[3] to pixels[7];
    // pixels left or right of the surface are never read.
    const int to = std::min(x + count, m_nWidth);
    std::uint32_t* row = Row(y);
    for (int column = from; column < to; ++column)
        row[column] = Over(pixels[column - x], row[column]);
}

void CDrawingSurface::Fill(std::uint32_t colour) {
    std::fill(m_pixels.begin(), m_pixels.end(), CDrawingSurface::ToStored(colour));
}

std::uint32_t CDrawingSurface::Pixel(int x, int y) const {
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return 0;
    return FromStored(Row(y)[x]);
}

void CDrawingSurface::CopyRow(const CDrawingSurface& source, int sourceY, int y) {
    // Copies stored pixels without conversion; when the source is narrower, the columns past it
    // keep their pixels.
    if (y < 0 || y >= m_nHeight || sourceY < 0 || sourceY >= source.m_nHeight)
        return;
    const std::uint32_t* from = source.Row(sourceY);
    std::copy(from, from + std::min(m_nWidth, source.m_nWidth), Row(y));
}

void CDrawingSurface::ScrollDC(int dx, int dy) {
    // The zero-height return also keeps ScrollUpOneRow's modulo from dividing by zero.
    if (m_nHeight == 0 || (dx == 0 && dy == 0))
        return;
    // Only upward moves add to the count; a downward move never lowers it.
    if (dy < 0)
        m_nScrolled -= dy;
    if (dx == 0 && dy == -1)
        ScrollUpOneRow();
    else
        ScrollGeneral(dx, dy);
}

void CDrawingSurface::ScrollUpOneRow() {
    // The old top row becomes the new bottom row; it takes a copy of the old bottom row, so
    // the vacated row shows what was there before and never the row that scrolled away.
    const std::uint32_t* oldBottom = Row(m_nHeight - 1);
    // Height 4, origin 3: the old bottom is physical row 2, the origin becomes 0, and the new
    // bottom is physical row 3, the old top, which receives row 2. With height 1 both are the same
    // row, and nothing is copied.
    m_nOrigin = (m_nOrigin + 1) % m_nHeight;
    std::uint32_t* newBottom = Row(m_nHeight - 1);
    if (newBottom != oldBottom)
        std::copy(oldBottom, oldBottom + m_nWidth, newBottom);
}

void CDrawingSurface::ScrollGeneral(int dx, int dy) {
    // Every pixel whose source lies on the surface takes it; the rest keep their pixels.
    const std::vector<std::uint32_t> before = m_pixels;
    const auto sourceRow = [&](int y) {
        return before.data() + static_cast<std::size_t>(PhysicalRow(y)) * m_nWidth;
    };
    for (int y = 0; y < m_nHeight; ++y) {
        // 64-bit arithmetic keeps y − dy and width + dx from overflowing. With dy = 2, rows 0 and
        // 1 have no source and keep their pixels.
        const std::int64_t from = static_cast<std::int64_t>(y) - dy;
        if (from < 0 || from >= m_nHeight)
            continue;
        const std::uint32_t* source = sourceRow(static_cast<int>(from));
        std::uint32_t* target = Row(y);
        // dx = 3 on a width of 10 fills columns 3 to 9 from source columns 0 to 6.
        const std::int64_t first = std::max<std::int64_t>(0, dx);
        const std::int64_t last = std::min<std::int64_t>(m_nWidth, std::int64_t{m_nWidth} + dx);
        for (std::int64_t x = first; x < last; ++x)
            target[x] = source[x - dx];
    }
}

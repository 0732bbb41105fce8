#include "DrawingSurface.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

// 0x00BBGGRR (a colour value) → 0xFFRRGGBB (a stored pixel).
std::uint32_t ToStored(std::uint32_t colour) {
    const std::uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF,
                        blue = (colour >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// 0xFFRRGGBB (a stored pixel) → 0x00BBGGRR (a colour value).
std::uint32_t FromStored(std::uint32_t pixel) {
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
    m_pixels.assign(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight),
                    ToStored(kWhite));
}

std::uint32_t* CDrawingSurface::Row(int y) {
    const int physical = (m_nOrigin + y) % m_nHeight;
    return m_pixels.data() + static_cast<std::size_t>(physical) * m_nWidth;
}

const std::uint32_t* CDrawingSurface::Row(int y) const {
    const int physical = (m_nOrigin + y) % m_nHeight;
    return m_pixels.data() + static_cast<std::size_t>(physical) * m_nWidth;
}

void CDrawingSurface::SetPixelV(int x, int y, std::uint32_t colour) {
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return;
    Row(y)[x] = ToStored(colour);
}

void CDrawingSurface::FillSpan(int x0, int x1, int y, std::uint32_t colour) {
    if (y < 0 || y >= m_nHeight)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_nWidth);
    if (x0 >= x1)
        return;
    std::uint32_t* row = Row(y);
    std::fill(row + x0, row + x1, ToStored(colour));
}

void CDrawingSurface::Fill(std::uint32_t colour) {
    std::fill(m_pixels.begin(), m_pixels.end(), ToStored(colour));
}

std::uint32_t CDrawingSurface::Pixel(int x, int y) const {
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return 0;
    return FromStored(Row(y)[x]);
}

void CDrawingSurface::ScrollDC(int dx, int dy) {
    if (m_nHeight == 0 || (dx == 0 && dy == 0))
        return;
    if (dx == 0 && dy == -1)
        ScrollUpOneRow();
    else
        ScrollGeneral(dx, dy);
}

void CDrawingSurface::ScrollUpOneRow() {
    // The old top row becomes the new bottom row; it takes a copy of the old bottom row, so
    // the vacated row shows what was there before and never the row that scrolled away.
    const std::uint32_t* oldBottom = Row(m_nHeight - 1);
    m_nOrigin = (m_nOrigin + 1) % m_nHeight;
    std::uint32_t* newBottom = Row(m_nHeight - 1);
    if (newBottom != oldBottom)
        std::copy(oldBottom, oldBottom + m_nWidth, newBottom);
}

void CDrawingSurface::ScrollGeneral(int dx, int dy) {
    // Every pixel whose source lies on the surface takes it; the rest keep their pixels.
    const std::vector<std::uint32_t> before = m_pixels;
    const auto sourceRow = [&](int y) {
        const int physical = (m_nOrigin + y) % m_nHeight;
        return before.data() + static_cast<std::size_t>(physical) * m_nWidth;
    };
    for (int y = 0; y < m_nHeight; ++y) {
        const std::int64_t from = static_cast<std::int64_t>(y) - dy;
        if (from < 0 || from >= m_nHeight)
            continue;
        const std::uint32_t* source = sourceRow(static_cast<int>(from));
        std::uint32_t* target = Row(y);
        const std::int64_t first = std::max<std::int64_t>(0, dx);
        const std::int64_t last = std::min<std::int64_t>(m_nWidth, std::int64_t{m_nWidth} + dx);
        for (std::int64_t x = first; x < last; ++x)
            target[x] = source[x - dx];
    }
}

// Bell numbers in the braid's bands: the ink for a band, and the rows of each number laid over
// the bands as the change is drawn pixel row by pixel row.
#include "braid/BellNumbers.h"

#include "braid/Braid.h"
#include "platform/drawing/DrawingSurface.h"

#include <cmath>

namespace braid {

double Luminance(std::uint32_t colour) {
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear((colour >> 16) & 0xFF);
}

bool WhiteInkOn(std::uint32_t colour) {
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white and against black.
    const double luminance = Luminance(colour);
    return 1.05 / (luminance + 0.05) > (luminance + 0.05) / 0.05;
}

} // namespace braid

bool CBraid::NumbersShown() const {
    return m_bNumbers && m_nZoom >= kLeastNumberedBand && CBellGlyphs::CanDraw();
}

void CBraid::FindRowGlyphs() const {
    const int stage = Stage();
    m_rowGlyphs.resize(static_cast<std::size_t>(stage));
    for (int k = 0; k < stage; ++k) {
        const int bell = m_table[k].bell;
        m_rowGlyphs[k] = m_glyphs.Glyph(bell, braid::WhiteInkOn(m_table[k].colour),
                                        m_followed.Has(bell), m_nZoom);
    }
}

bool CBraid::DrawNumbersRow(CDrawingSurface& surface, int pass) const {
    bool inked = false;
    int x = m_nLeft;
    for (const BellGlyph* glyph : m_rowGlyphs) {
        if (glyph != nullptr && pass < glyph->size) {
            const BellGlyph::Ink ink = glyph->ink[pass];
            if (ink.first < ink.last) {
                const std::uint32_t* row = glyph->pixels.data() + std::size_t(pass) * glyph->size;
                surface.BlendSpan(x + ink.first, m_nBottom, row + ink.first, ink.last - ink.first);
                inked = true;
            }
        }
        x += m_nZoom;
    }
    return inked;
}

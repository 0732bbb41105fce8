/*
 * Draws bell symbols into small premultiplied ARGB images with QPainter and caches them in
 * CBellGlyphs, one slot per symbol, ink colour and weight, for one band width at a time. Glyph
 * checks its arguments, empties the cache when the band width changes and draws a missing slot
 * through Draw. Draw also records, for each row, the span of columns that hold any ink.
 */
#include "platform/drawing/BellGlyphs.h"

#include "common/Bells.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

bool CBellGlyphs::CanDraw() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Three fifths of the band, at least 1: a band of 40 gives 24, and a band of 1 gives 0, raised to
// 1.
int CBellGlyphs::PixelSize(int band) {
    return std::max(1, band * 3 / 5);
}

const BellGlyph* CBellGlyphs::Glyph(int bell, bool white, bool bold, int band) {
    if (bell < 0 || bell >= kSymbols || band < 1 || !CanDraw())
        return nullptr;
    if (band != m_nBand) {
        for (auto& glyph : m_glyphs)
            glyph.reset();
        m_nBand = band;
    }
    // Bell 4, white, regular gives 4 × 4 + 2 = 18; the four variants of a bell sit next to each
    // other.
    std::unique_ptr<BellGlyph>& slot = m_glyphs[bell * 4 + (white ? 2 : 0) + (bold ? 1 : 0)];
    if (!slot) {
        slot = Draw(bell, white, bold, band);
        ++m_nMade;
    }
    return slot.get();
}

std::unique_ptr<BellGlyph> CBellGlyphs::Draw(int bell, bool white, bool bold, int band) {
    QImage image(band, band, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so that it has finished painting before the scan lines are read
        // below.
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(PixelSize(band));
        font.setBold(bold);
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(font);
        painter.setPen(white ? Qt::white : Qt::black);
        painter.drawText(QRect(0, 0, band, band), Qt::AlignCenter,
                         QString(QChar::fromLatin1(bells::kSymbols[bell])));
    }
    auto glyph = std::make_unique<BellGlyph>();
    glyph->size = band;
    glyph->pixels.resize(static_cast<std::size_t>(band) * band);
    glyph->ink.resize(static_cast<std::size_t>(band));
    for (int y = 0; y < band; ++y) {
        // In this format each pixel is one native 32-bit 0xAARRGGBB word, so a scan line copies
        // straight into the uint32_t pixels.
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t* out = glyph->pixels.data() + static_cast<std::size_t>(y) * band;
        std::copy(line, line + band, out);
        BellGlyph::Ink& ink = glyph->ink[y];
        for (int x = 0; x < band; ++x) {
            // Only nonzero alpha counts as ink. The first inked column sets first, and last moves
            // past each later one, so gaps between strokes stay inside the span.
            if (out[x] >> 24 == 0)
                continue;
            if (ink.first == ink.last)
                ink.first = x;
            ink.last = x + 1;
        }
    }
    return glyph;
}

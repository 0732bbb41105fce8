#pragma once

// The images of the bells' symbols, drawn once per symbol, ink colour, weight and band width
// and kept, so that a braid writing numbers in its bands lays pixels rather than laying out
// text every row. The images need the windowing system's fonts: without a QGuiApplication
// there are none, and Glyph answers null.
//   CBellGlyphs glyphs;
//   const BellGlyph* five = glyphs.Glyph(4, true, false, 40); // "5", white, regular, 40 × 40

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One symbol's image, a band wide and a band high, centred in it.
struct BellGlyph {
    struct Ink {
        int first = 0; // the first column with ink
        int last = 0;  // one past the last; first == last: none in this row
    };
    int size = 0;                      // width and height in pixels
    std::vector<std::uint32_t> pixels; // size × size, premultiplied 0xAARRGGBB, row by row
    std::vector<Ink> ink;              // by row, the columns worth laying
};

class CBellGlyphs {
public:
    static constexpr int kSymbols = 33; // bells 1 to 33 have symbols (common/Bells.h)

    // The image of bell `bell`'s symbol (from 0: 0 is "1", 9 is "0", 10 "E"), black or white
    // ink, regular or bold, for bands `band` pixels wide; null for a bell past the symbols, a
    // band under 1 pixel or without fonts. A new band width drops the images made for the old.
    const BellGlyph* Glyph(int bell, bool white, bool bold, int band);

    // True when glyphs can be drawn: a QGuiApplication exists.
    static bool CanDraw();
    int Made() const { return m_nMade; } // images drawn since construction, for the tests

    // The font's pixel size for a band: big enough to read, small enough to leave the band's
    // colour around it.
    static int PixelSize(int band);

private:
    static std::unique_ptr<BellGlyph> Draw(int bell, bool white, bool bold, int band);

    int m_nBand = 0; // the band width the images are for
    int m_nMade = 0;
    std::array<std::unique_ptr<BellGlyph>, kSymbols * 4> m_glyphs; // by bell, ink and weight
};

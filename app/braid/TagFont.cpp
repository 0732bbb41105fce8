/*
 * A small fixed pixel font for margin tags. Text is read as UTF-8 one letter at a time and each
 * letter is looked up in the glyph table, with a box for letters the table lacks. TagWidth counts
 * letters to size a tag, and DrawTagRow draws one scaled font row of a tag, so a caller drawing a
 * row at a time can build a tag over several surface rows. Both walk the text with NextLetter, so
 * a tag's drawn width always matches its measured width.
 */
#include "braid/TagFont.h"

#include "platform/drawing/DrawingSurface.h"

#include <algorithm>
#include <array>

namespace braid {

namespace {

// One letter of the font: the code point it draws and its kTagGlyphHeight rows, each
// kTagGlyphWidth characters wide.
struct Glyph {
    char32_t letter;
    std::array<const char*, kTagGlyphHeight> rows; // '#' a pixel
};

// The letters a tag can hold: the calls, the calling positions ringers name, and the "= row 60"
// beside a repeated row.
constexpr Glyph kGlyphs[] = {
    {U'\u2013', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {U'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {U's', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {U' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {U'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {U'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {U'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {U'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {U'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {U'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {U'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {U'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {U'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {U'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {U'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {U'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {U'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {U'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {U'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {U'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {U'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {U'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {U'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {U'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {U'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {U'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {U'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {U'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

// Drawn for any letter the table lacks; its letter value is never matched, because GlyphOf
// searches only kGlyphs.
constexpr Glyph kBox = {0, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}};

// A linear search is enough for a table of a few dozen letters; the first entry that matches wins.
const Glyph& GlyphOf(char32_t letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter)
            return glyph;
    return kBox;
}

// The next letter of UTF-8 `text` at `at`, which moves past it; bytes that are no letter are
// taken one at a time.
char32_t NextLetter(std::string_view text, std::size_t& at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // A lead byte of the form 110xxxxx starts two bytes and one of the form 1110xxxx starts three;
    // four-byte leads and stray continuation bytes count as one letter each.
    const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : 1;
    // A sequence cut short by the end of the text yields its lead byte alone and moves on by one,
    // so the walk always ends.
    if (at + length > text.size()) {
        ++at;
        return byte;
    }
    // For example, the en dash E2 80 93: its lead gives 0xE2 & 0x0F = 2, then (2 << 6) | 0x00 =
    // 0x80, then (0x80 << 6) | 0x13 = 0x2013.
    char32_t letter = length == 1 ? byte : byte & (length == 2 ? 0x1F : 0x0F);
    for (int k = 1; k < length; ++k)
        letter = (letter << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    at += length;
    return letter;
}

} // namespace

int TagWidth(std::string_view text, int scale) {
    int letters = 0;
    for (std::size_t at = 0; at < text.size(); ++letters)
        NextLetter(text, at);
    // Each letter takes its width plus a gap, and the last gap is dropped: "s H" is (3 × 6 − 1) ×
    // scale = 17 pixels at scale 1.
    return letters == 0 ? 0 : (letters * (kTagGlyphWidth + kTagGlyphGap) - kTagGlyphGap) * scale;
}

void DrawTagRow(CDrawingSurface& surface, std::string_view text, int row, int scale, int left,
                int right, int y, std::uint32_t colour) {
    // With scale 2, the pixel rows 0–13 map to font rows 0–6, each font row drawn twice; rows
    // outside draw nothing.
    const int fontRow = row / scale;
    if (fontRow < 0 || fontRow >= kTagGlyphHeight)
        return;
    int x = left;
    // Letters that start at or past `right` are skipped, and a letter that straddles it is clipped
    // column by column.
    for (std::size_t at = 0; at < text.size() && x < right;) {
        const char* pixels = GlyphOf(NextLetter(text, at)).rows[fontRow];
        for (int column = 0; column < kTagGlyphWidth; ++column)
            if (pixels[column] == '#')
                surface.FillSpan(x + column * scale, std::min(x + (column + 1) * scale, right), y,
                                 colour);
        x += (kTagGlyphWidth + kTagGlyphGap) * scale;
    }
}

} // namespace braid

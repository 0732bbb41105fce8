#pragma once

// The letters of the call tags written in the braid's margin ("–", "s", "– W", "s H"): a small
// pixel font of its own, so the window and the headless pictures draw the same pixels without
// any font of the desktop. The braid draws a pixel row at a time, so the font does too.

#include <cstdint>
#include <string_view>

class CDrawingSurface;

namespace braid {

inline constexpr int kTagGlyphWidth = 5;  // font pixels across a letter
inline constexpr int kTagGlyphHeight = 7; // font pixels down a letter
inline constexpr int kTagGlyphGap = 1;    // font pixels between letters

// Pixels across `text` written `scale` times: its letters and the gaps between them.
int TagWidth(std::string_view text, int scale);

// Draws font row `row` (0 at the top, scaled `scale` times: 0 … kTagGlyphHeight × scale − 1)
// of `text` (UTF-8; the en dash is the bob) from x = `left` on surface row `y`, in `colour`,
// no further right than `right`. Letters the font lacks are drawn as boxes.
void DrawTagRow(CDrawingSurface& surface, std::string_view text, int row, int scale, int left,
                int right, int y, std::uint32_t colour);

} // namespace braid

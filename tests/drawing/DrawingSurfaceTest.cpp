/*
 * Tests for a pixel surface that scrolls by turning its rows round a ring and moving an origin,
 * and for a second surface that catches up with a drawn one a few rows at a time. Pixel reads and
 * SetPixelV or FillSpan writes work in logical rows and in 0x00BBGGRR values, while Bits exposes
 * the physical rows as opaque 0xFFRRGGBB words for wrapping as an image. ScrollDC moves the
 * logical picture and leaves the vacated area as it was, which a plain pixel-by-pixel model checks
 * over random call sequences. CRevealedSurface must be synced with a drawn surface before its
 * Pending and Reveal counts mean anything.
 */
#include "platform/drawing/DrawingSurface.h"
#include "platform/drawing/RevealedSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The surface's starting colour, in the same 0x00BBGGRR form as Pixel.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A surface with every row painted in its own colour: row y is colour 0x000100 × (y + 1).
CDrawingSurface Striped(int width, int height) {
    // Row y is painted 0x000100 × (y + 1): row 0 is 0x100 and row 2 is 0x300, so a row's colour
    // tells where it started.
    CDrawingSurface surface(width, height);
    for (int y = 0; y < height; ++y)
        surface.FillSpan(0, width, y, 0x000100u * (y + 1));
    return surface;
}

// Reads logical column x from top to bottom through Pixel, so the origin's turns are already
// allowed for.
std::vector<std::uint32_t> Column(const CDrawingSurface& surface, int x) {
    std::vector<std::uint32_t> column;
    for (int y = 0; y < surface.Height(); ++y)
        column.push_back(surface.Pixel(x, y));
    return column;
}

TEST(DrawingSurface, startsWhiteAndKeepsColourValues) {
    CDrawingSurface surface(4, 3);
    EXPECT_EQ(surface.Width(), 4);
    EXPECT_EQ(surface.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(surface.Pixel(x, y), kWhite);
    surface.SetPixelV(1, 2, 0x00332211);
    EXPECT_EQ(surface.Pixel(1, 2), 0x00332211u);
}

TEST(DrawingSurface, storesPixelsAsOpaqueRgbForImageWrapping) {
    CDrawingSurface surface(2, 1);
    surface.SetPixelV(0, 0, 0x00332211); // blue 0x33, green 0x22, red 0x11
    // Bits swaps the red and blue bytes and sets the alpha byte; the pixel that was never set
    // reads as opaque white.
    EXPECT_EQ(surface.Bits()[0], 0xFF112233u);
    EXPECT_EQ(surface.Bits()[1], 0xFFFFFFFFu);
}

TEST(DrawingSurface, ignoresPixelsOutside) {
    CDrawingSurface surface(3, 2);
    // Each point lies one step outside the 3 by 2 surface; none may wrap round onto the picture.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
        surface.SetPixelV(x, y, 0);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(Column(surface, 0)[y], kWhite);
    // A read outside the surface gives 0, not white.
    EXPECT_EQ(surface.Pixel(5, 5), 0u);
}

struct SpanCase {
    int x0, x1, y;
    std::vector<int> painted; // columns of row 1 expected to change, of 5
};
class FillSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(FillSpan, paintsTheClippedHalfOpenRange) {
    // Only row 1 may change, and only in the columns the case lists.
    const SpanCase c = GetParam();
    CDrawingSurface surface(5, 3);
    surface.FillSpan(c.x0, c.x1, c.y, 0x00ABCDEF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool painted =
                y == 1 && std::find(c.painted.begin(), c.painted.end(), x) != c.painted.end();
            EXPECT_EQ(surface.Pixel(x, y), painted ? 0x00ABCDEFu : kWhite) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Spans, FillSpan,
                         testing::ValuesIn(std::vector<SpanCase>{
                             {1, 3, 1, {1, 2}},
                             {-4, 2, 1, {0, 1}},
                             {3, 99, 1, {3, 4}},
                             {3, 3, 1, {}},
                             {4, 2, 1, {}},
                             {0, 5, -1, {}},
                             {0, 5, 3, {}},
                             {-2147483647 - 1, 2147483647, 1, {0, 1, 2, 3, 4}},
                         }));

TEST(ScrollUp, movesRowsUpAndKeepsTheVacatedBottomRow) {
    CDrawingSurface surface = Striped(2, 3);
    // One row up: 0x100, 0x200, 0x300 become 0x200, 0x300, 0x300, the bottom row keeping what it
    // held.
    surface.ScrollDC(0, -1);
    EXPECT_EQ(Column(surface, 0), (std::vector<std::uint32_t>{0x200, 0x300, 0x300}));
    surface.ScrollDC(0, -1);
    EXPECT_EQ(Column(surface, 1), (std::vector<std::uint32_t>{0x300, 0x300, 0x300}));
}

TEST(ScrollUp, rowThatScrolledOffTheTopNeverShowsAtTheBottom) {
    // Draw a new bottom row, then scroll, as the braid does: each row must appear once per
    // position on its way up and then vanish.
    const int height = 4;
    CDrawingSurface surface(3, height);
    for (int step = 1; step <= 3 * height; ++step) {
        // Draws the step's number on the bottom row, then scrolls it up one.
        surface.FillSpan(0, 3, height - 1, static_cast<std::uint32_t>(step));
        surface.ScrollDC(0, -1);
        for (int y = 0; y < height; ++y) {
            // Logical row y holds the row drawn (height − 1 − y) steps ago; the bottom row
            // keeps the newest one.
            const int drawn = y == height - 1 ? step : step - (height - 2 - y);
            // Counts below 1 name rows not yet drawn, which are still white.
            const std::uint32_t expected = drawn >= 1 ? static_cast<std::uint32_t>(drawn) : kWhite;
            EXPECT_EQ(surface.Pixel(2, y), expected) << "step " << step << " row " << y;
        }
    }
}

TEST(ScrollUp, twoBlitsOfThePhysicalRowsShowTheLogicalPicture) {
    CDrawingSurface surface = Striped(2, 5);
    surface.ScrollDC(0, -1);
    surface.ScrollDC(0, -1);
    std::vector<std::uint32_t> painted;
    // Reads the first pixel of each physical row from Bits, the way an image blit would take them.
    const auto blit = [&](int from, int to) {
        for (int row = from; row < to; ++row)
            painted.push_back(surface.Bits()[row * surface.Width()]);
    };
    // Physical rows from the origin to the end, then from 0 up to the origin, give the logical
    // rows in order from the top.
    blit(surface.Origin(), surface.Height());
    blit(0, surface.Origin());
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t logical = surface.Pixel(0, y);
        // Converts the logical 0x00BBGGRR value to the stored opaque 0xFFRRGGBB to compare it with
        // Bits.
        EXPECT_EQ(painted[y], 0xFF000000u | ((logical & 0xFF) << 16) | (logical & 0xFF00) |
                                  ((logical >> 16) & 0xFF));
    }
}

// The plain picture a device context would hold, moved pixel by pixel.
struct NaiveSurface {
    // The reference model: a flat buffer whose scroll moves every pixel.
    int width, height;
    std::vector<std::uint32_t> pixels;
    NaiveSurface(int w, int h) : width(w), height(h), pixels(w * h, kWhite) {}
    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[y * width + x] = c;
    }
    void Scroll(int dx, int dy) {
        // Copying from a snapshot lets overlapping moves read the old picture; pixels whose source
        // lies off the surface keep their value, as ScrollDC leaves the vacated area.
        const std::vector<std::uint32_t> before = pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = x - dx, sy = y - dy;
                if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                    pixels[y * width + x] = before[sy * width + sx];
            }
    }
};

TEST(Scroll, anySequenceMatchesAPlainPicture) {
    // A fixed seed makes every run take the same 2000 steps.
    std::mt19937 random(5);
    const int width = 7, height = 5;
    CDrawingSurface ring(width, height);
    NaiveSurface plain(width, height);
    // Coordinates from −2 to 8 reach past the 7 by 5 surface on every side; ops 0–2 fill spans,
    // 3–4 set pixels, 5 scrolls by up to three each way, and 6–9, four in ten, take the braid's
    // one-row scroll.
    std::uniform_int_distribution<int> op(0, 9), coord(-2, 8), shift(-3, 3);
    for (int i = 0; i < 2000; ++i) {
        // A fresh colour at each step, kept to 24 bits.
        const std::uint32_t colour = static_cast<std::uint32_t>(i) & 0x00FFFFFF;
        switch (op(random)) {
        case 0:
        case 1:
        case 2: {
            const int x0 = coord(random), x1 = coord(random), y = coord(random);
            ring.FillSpan(x0, x1, y, colour);
            // A reversed span leaves this loop empty, as FillSpan paints nothing for one.
            for (int x = x0; x < x1; ++x)
                plain.Set(x, y, colour);
            break;
        }
        case 3:
        case 4: {
            const int x = coord(random), y = coord(random);
            ring.SetPixelV(x, y, colour);
            plain.Set(x, y, colour);
            break;
        }
        case 5: {
            const int dx = shift(random), dy = shift(random);
            ring.ScrollDC(dx, dy);
            plain.Scroll(dx, dy);
            break;
        }
        default:
            ring.ScrollDC(0, -1);
            plain.Scroll(0, -1);
        }
        // The whole picture is compared after every step, so the first step that differs is the
        // one reported.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(ring.Pixel(x, y), plain.pixels[y * width + x]) << "after op " << i;
    }
}

TEST(DrawingSurface, emptyAndOneRowSurfacesTakeEveryOperation) {
    // Sizes that are empty, one-sided, negative or a single row must each take every operation
    // without fault.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {0, 5}, {-3, -3}, {4, 1}}) {
        CDrawingSurface surface(w, h);
        surface.FillSpan(0, 4, 0, 0x123456);
        surface.SetPixelV(0, 0, 0x123456);
        surface.ScrollDC(0, -1);
        surface.ScrollDC(2, 3);
        surface.Fill(0x00FF00);
        EXPECT_GE(surface.Origin(), 0);
        // The origin stays in [0, max(height, 1)), so it is 0 for a surface with no rows.
        EXPECT_LT(surface.Origin(), std::max(surface.Height(), 1));
    }
    CDrawingSurface row(4, 1);
    row.FillSpan(0, 4, 0, 0x42);
    row.ScrollDC(0, -1);
    // Scrolling a one-row surface leaves its only row, which is also the vacated one, unchanged.
    EXPECT_EQ(row.Pixel(3, 0), 0x42u); // the only row is also the vacated one
}

TEST(DrawingSurface, resizeStartsAgainInWhite) {
    CDrawingSurface surface = Striped(3, 3);
    surface.ScrollDC(0, -1);
    // Resize resets the origin to 0 and paints the new picture white, including the new fourth
    // column.
    surface.Resize(4, 2);
    EXPECT_EQ(surface.Origin(), 0);
    EXPECT_EQ(Column(surface, 3), (std::vector<std::uint32_t>{kWhite, kWhite}));
}

} // namespace

// --- What a window shows of a surface drawn ahead of it ---

namespace {

// Draws rows as the braid does, each in its own colour, so a row tells where it came from.
void DrawRows(CDrawingSurface& surface, int rows, std::uint32_t& next) {
    // Each row is drawn at the bottom and then scrolled up, in a colour one greater than the last,
    // so the order it was drawn in can be read back.
    for (int r = 0; r < rows; ++r) {
        surface.FillSpan(0, surface.Width(), surface.Height() - 1, next++);
        surface.ScrollDC(0, -1);
    }
}

} // namespace

TEST(RevealedSurface, revealsTheDrawnRowsAFewAtATime) {
    CDrawingSurface drawn(4, 10);
    CRevealedSurface shown;
    // Sync starts the count of rows still to reveal from this state of the drawn surface.
    shown.Sync(drawn);
    std::uint32_t next = 1;
    DrawRows(drawn, 6, next); // one change of zoom 6
    // Pending counts the rows drawn since the last sync or reveal.
    EXPECT_EQ(shown.Pending(drawn), 6);
    // Reveal shows at most the number of rows asked for and returns how many it showed.
    EXPECT_EQ(shown.Reveal(drawn, 4), 4);
    EXPECT_EQ(shown.Pending(drawn), 2);
    // The shown picture is the drawn one held back by the two rows still to come, its bottom
    // row a copy of the one above, as the drawn surface's is.
    for (int y = 2; y < 9; ++y)
        EXPECT_EQ(shown.Shown().Pixel(1, y), drawn.Pixel(1, y - 2)) << y;
    EXPECT_EQ(shown.Shown().Pixel(1, 9), shown.Shown().Pixel(1, 8));
    // Only the two rows still pending are left to show, however many more are asked for.
    EXPECT_EQ(shown.Reveal(drawn, 4), 2); // no more than was drawn
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(shown.Shown().Pixel(1, y), drawn.Pixel(1, y)) << y;
    EXPECT_EQ(shown.Reveal(drawn, 4), 0);
}

TEST(RevealedSurface, showsEverythingWhenMoreIsPendingThanTheSurfaceHolds) {
    CDrawingSurface drawn(3, 5);
    CRevealedSurface shown;
    shown.Sync(drawn);
    std::uint32_t next = 1;
    DrawRows(drawn, 12, next);
    // Twelve rows pending on a five-row surface: every row has changed, so the whole picture is
    // shown at once and all twelve count as revealed.
    EXPECT_EQ(shown.Reveal(drawn, 1), 12);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(shown.Shown().Pixel(0, y), drawn.Pixel(0, y));
    DrawRows(drawn, 3, next);
    // kAll reveals everything still pending.
    EXPECT_EQ(shown.Reveal(drawn, CRevealedSurface::kAll), 3);
    EXPECT_EQ(shown.Pending(drawn), 0);
    // A resized surface starts counting again: the shown picture follows it whole.
    drawn.Resize(3, 7);
    // After a resize there is nothing pending, and the shown surface takes the drawn one's new
    // size.
    EXPECT_EQ(shown.Reveal(drawn, 1), 0);
    EXPECT_EQ(shown.Shown().Height(), 7);
}

// Bell numbers in the bands: the ink that reads on each colour, numbers only where bands are
// wide enough, each band's symbol where the row puts its bell (bold for a followed one), and
// the images drawn once and laid from the cache.
#include "braid/BellNumbers.h"
#include "tests/braid/BraidFixture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kData = VANTREL_TEST_DATA;

class BellNumbers : public BraidFixture {
protected:
    static void TearDownTestSuite() { s_app.reset(); }
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "bell_numbers_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            s_app = std::make_unique<QGuiApplication>(argc, argv); // the fonts
    }

    // Plain Bob on `bells` with bands `zoom` wide, numbers on; `changes` changes drawn.
    CDrawingSurface Draw(CBraid& braid, int bells, int zoom, int changes, bool numbers = true) {
        PutConfig("Zoom", std::to_string(zoom));
        EXPECT_TRUE(braid.SetMethod("None", bells * zoom, 4 * zoom));
        EXPECT_TRUE(braid.RebuildFromFile(kData + "/methods/plain-bob.zelq", bells));
        braid.SetBellNumbers(numbers);
        CDrawingSurface surface(bells * zoom, 4 * zoom);
        for (int change = 0; change < changes; ++change)
            braid.Step(surface);
        return surface;
    }

    static std::unique_ptr<QGuiApplication> s_app;
};

std::unique_ptr<QGuiApplication> BellNumbers::s_app;

TEST_F(BellNumbers, theInkIsWhateverReadsBetterOnTheBand) {
    const struct {
        std::uint32_t band; // 0x00BBGGRR
        bool white;
    } cases[] = {
        {0x00000000, true}, {0x00FFFFFF, false}, {0x0000FFFF, false}, // black, white, yellow
        {0x00FF0000, true}, {0x000000FF, false}, {0x0000FF00, false}, // blue, red, green
        {0x00800000, true}, {0x00808080, false}, {0x00404040, true},  // navy, greys
    };
    for (const auto& c : cases)
        EXPECT_EQ(braid::WhiteInkOn(c.band), c.white) << std::hex << c.band;
}

TEST_F(BellNumbers, onlyBandsAtLeastFourteenPixelsWideAreNumbered) {
    for (int zoom : {13, 14}) {
        CBraid plain, numbered;
        const CDrawingSurface without = Draw(plain, 6, zoom, 3, false);
        const CDrawingSurface with = Draw(numbered, 6, zoom, 3, true);
        int differ = 0;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x)
                differ += with.Pixel(x, y) != without.Pixel(x, y);
        if (zoom < kLeastNumberedBand)
            EXPECT_EQ(differ, 0) << zoom;
        else
            EXPECT_GT(differ, 6 * 3 * 10) << zoom; // some ink in every cell
    }
}

// Every cell of the last change holds its bell's cached image laid over the band, bold for
// the followed bell; a cell's top-left pixel is the band's own colour.
TEST_F(BellNumbers, eachCellShowsItsBellsImageOverItsBand) {
    CBraid braid;
    CFollowSet followed;
    followed.Add(1);
    braid.SetFollowed(followed);
    const int zoom = 20;
    const CDrawingSurface surface = Draw(braid, 6, zoom, 5);
    const int top = surface.Height() - 1 - zoom;
    CBellGlyphs glyphs;
    for (int k = 0; k < 6; ++k) {
        const BellColour cell = braid.Table()[k];
        EXPECT_EQ(surface.Pixel(k * zoom, top), cell.colour);
        const BellGlyph* glyph =
            glyphs.Glyph(cell.bell, braid::WhiteInkOn(cell.colour), cell.bell == 1, zoom);
        ASSERT_NE(glyph, nullptr);
        const std::uint32_t band = CDrawingSurface::ToStored(cell.colour);
        int mismatches = 0, ink = 0;
        for (int y = 0; y < zoom; ++y)
            for (int x = 0; x < zoom; ++x) {
                const std::uint32_t expected =
                    CDrawingSurface::Over(glyph->pixels[y * zoom + x], band);
                ink += expected != band;
                mismatches +=
                    CDrawingSurface::ToStored(surface.Pixel(k * zoom + x, top + y)) != expected;
            }
        EXPECT_EQ(mismatches, 0) << "position " << k << ", bell " << cell.bell + 1;
        EXPECT_GT(ink, 10) << "position " << k;
    }
    // Bold and regular differ, so the followed bell's cell told them apart.
    EXPECT_NE(glyphs.Glyph(1, true, true, zoom)->pixels,
              glyphs.Glyph(1, true, false, zoom)->pixels);
}

TEST_F(BellNumbers, eachImageIsDrawnOnceAndLaidFromTheCache) {
    CBraid braid;
    Draw(braid, 8, 20, 1);
    const int afterOne = braid.Glyphs().Made();
    EXPECT_EQ(afterOne, 8); // every bell in every row, each in the one ink its colour takes
    CDrawingSurface surface(160, 80);
    for (int change = 0; change < 100; ++change)
        braid.Step(surface);
    EXPECT_EQ(braid.Glyphs().Made(), afterOne);
}

} // namespace

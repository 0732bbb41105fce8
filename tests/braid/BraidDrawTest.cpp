#include "colour/SpectralColour.h"
#include "tests/braid/BraidFixture.h"

#include <string>

#ifndef VANTREL_TEST_DATA
#error "VANTREL_TEST_DATA must name the tests/data directory"
#endif

namespace {

const std::string kData = VANTREL_TEST_DATA;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x000000FF;
const CColourSpace kDefaultSpace({0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3291});

std::uint32_t Spectral(double nm) {
    return SpectralColour(nm, kDefaultSpace, 1.23, 2.2);
}

class BraidDraw : public BraidFixture {};

// --- Colour table ---------------------------------------------------------------------------

TEST_F(BraidDraw, trebleAndTenorTakeTheirColoursAndTheRestSpreadOverTheSpectrum) {
    PutConfig("Show Treble", "1");
    PutConfig("Show Tenor", "1");
    PutConfig("Treble Colour", "0x00ABCDEF");
    PutConfig("Tenor Colour", "255");
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 72, 40));
    ASSERT_EQ(braid.Bells(), 6);
    const std::vector<std::uint32_t> expected{
        0x00ABCDEF,    Spectral(460), Spectral(460 + 160.0 / 3), Spectral(460 + 320.0 / 3),
        Spectral(620), 0x000000FF};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(braid.Table()[k].colour, expected[k]) << k;
        EXPECT_EQ(braid.Table()[k].bell, k);
    }
}

TEST_F(BraidDraw, withoutHighlightsEveryBellIsSpreadFromBottomToTop) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    ASSERT_EQ(braid.Bells(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(braid.Table()[k].colour, Spectral(460 + k * 160.0 / 7)) << k;
    // The spread runs through the spectrum: neighbours differ.
    for (int k = 1; k < 8; ++k)
        EXPECT_NE(braid.Table()[k].colour, braid.Table()[k - 1].colour) << k;
}

struct HighlightCase {
    int bells;
    bool treble, tenor;
    std::vector<std::uint32_t> colours;
};
class Highlights : public BraidDraw, public testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlights, smallStagesStayInsideTheTable) {
    const HighlightCase c = GetParam();
    PutConfig("Show Treble", c.treble ? "1" : "0");
    PutConfig("Show Tenor", c.tenor ? "1" : "0");
    PutConfig("Treble Colour", "1");
    PutConfig("Tenor Colour", "2");
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", c.bells * 12 + 5, 40));
    std::vector<std::uint32_t> colours;
    for (const BellColour& entry : braid.Table())
        colours.push_back(entry.colour);
    EXPECT_EQ(colours, c.colours);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Highlights,
    testing::ValuesIn(std::vector<HighlightCase>{
        {0, true, true, {}},                    // no positions: nothing written
        {1, true, true, {2}},                   // treble first, then tenor over it
        {1, false, false, {Spectral(460)}},     // one working bell gets Bottom
        {3, true, true, {1, Spectral(460), 2}}, // one working bell between them
        {2, true, false, {1, Spectral(460)}},
    }));

// --- Drawing --------------------------------------------------------------------------------

// The colours across one pixel row.
std::vector<std::uint32_t> PixelRow(const CDrawingSurface& surface, int y) {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < surface.Width(); ++x)
        row.push_back(surface.Pixel(x, y));
    return row;
}

TEST_F(BraidDraw, hundredPixelsAtEightBellsStandCentredBetweenMargins) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 100, 40));
    ASSERT_EQ(braid.Notation().m_nStage, 8);
    ASSERT_EQ(braid.Left(), 2); // 96 pixels of bands, the four left over shared
    CDrawingSurface surface(100, 40);
    braid.Step(surface);
    for (int y = 27; y < 40; ++y) { // one change is 12 rows, and the bottom row keeps it
        const std::vector<std::uint32_t> row = PixelRow(surface, y);
        for (int x = 2; x < 98; ++x)
            ASSERT_EQ(row[x], braid.Table()[(x - 2) / 12].colour) << x << "," << y;
        for (int x : {0, 1, 98, 99})
            ASSERT_EQ(row[x], CBraid::kMarginColour) << x << "," << y;
    }
    EXPECT_EQ(PixelRow(surface, 26), std::vector<std::uint32_t>(100, kWhite));
}

TEST_F(BraidDraw, hundredPixelsAtSevenBellsShowTheRedColumn) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 100, 40));
    ASSERT_TRUE(braid.RebuildFromFile(kData + "/braid/odd-plain-hunt.zelq", braid.Bells()));
    ASSERT_EQ(braid.Notation().m_nStage, 7); // the header allows odd stages only
    CDrawingSurface surface(100, 40);
    braid.Step(surface);
    const std::vector<std::uint32_t> row = PixelRow(surface, 39);
    for (int x = 2; x < 86; ++x)
        EXPECT_EQ(row[x], braid.Table()[(x - 2) / 12].colour) << x;
    for (int x = 86; x < 98; ++x)
        EXPECT_EQ(row[x], kRed) << x;
    for (int x : {0, 1, 98, 99})
        EXPECT_EQ(row[x], CBraid::kMarginColour) << x;
}

// The picture a device context would hold after the same drawing, done pixel by pixel with a
// plain upward move of every row, to check the ring buffer and the single draw per change.
class PlainPicture {
public:
    PlainPicture(int width, int height)
        : m_width(width), m_height(height), m_pixels(width * height, kWhite) {}

    // One change of `braid` as the model describes it: zoom times a row at `bottom`, scroll.
    void DrawChange(const CBraid& braid, int bottom) {
        for (int pass = 0; pass < braid.Zoom(); ++pass) {
            for (int x = 0; x < braid.Width(); ++x)
                Set(x, bottom, ColourAt(braid, x));
            for (int y = 0; y + 1 < m_height; ++y)
                for (int x = 0; x < m_width; ++x)
                    m_pixels[y * m_width + x] = m_pixels[(y + 1) * m_width + x];
        }
    }
    std::uint32_t At(int x, int y) const { return m_pixels[y * m_width + x]; }

private:
    static std::uint32_t ColourAt(const CBraid& braid, int x) {
        if (x < braid.Left())
            return braid.MarginColour();
        const int stage = braid.Notation().m_nStage;
        const int position = (x - braid.Left()) / braid.Zoom();
        if (position < stage)
            return braid.Table()[position].colour;
        return position == stage && stage % 2 == 1 ? kRed : braid.MarginColour();
    }
    void Set(int x, int y, std::uint32_t colour) {
        if (x >= 0 && x < m_width && y >= 0 && y < m_height)
            m_pixels[y * m_width + x] = colour;
    }

    int m_width, m_height;
    std::vector<std::uint32_t> m_pixels;
};

struct PictureCase {
    int width, height, zoom, steps;
    int drawRowFromBottom; // 0: the surface's bottom row; more: a view grown taller
};
class Picture : public BraidDraw, public testing::WithParamInterface<PictureCase> {};

TEST_P(Picture, matchesThePlainPixelByPixelDrawing) {
    const PictureCase c = GetParam();
    PutConfig("Zoom", std::to_string(c.zoom));
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", c.width, c.height));
    braid.SetHeight(c.height - c.drawRowFromBottom); // the model's bottom row, not the surface's
    CDrawingSurface surface(c.width, c.height);
    PlainPicture plain(c.width, c.height);
    for (int step = 0; step < c.steps; ++step) {
        braid.Step(surface);
        plain.DrawChange(braid, braid.Bottom()); // the row the step has just drawn
    }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(surface.Pixel(x, y), plain.At(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Picture,
                         testing::ValuesIn(std::vector<PictureCase>{
                             {100, 40, 12, 5, 0},
                             {100, 40, 12, 5, 7}, // drawing row above the bottom
                             {61, 30, 3, 17, 0},  // 20 bells and a one-pixel margin
                             {70, 30, 3, 17, 0},  // 23 bells and a red column, centred
                             {65, 30, 5, 9, 0},   // 13 bells: red column
                             {65, 30, 5, 9, 2},
                             {7, 10, 1, 25, 0}, // zoom 1, more changes than rows
                             {10, 8, 20, 3, 0}, // width below one band: margin only
                         }));

TEST_F(BraidDraw, narrowerThanOneBandDrawsOnlyTheMargin) {
    PutConfig("Show Treble", "1");
    PutConfig("Treble Colour", "0x0000FF00");
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 11, 20));
    EXPECT_EQ(braid.Bells(), 0);
    CDrawingSurface surface(11, 20);
    surface.Fill(0);
    braid.Step(surface);
    EXPECT_EQ(PixelRow(surface, 19), std::vector<std::uint32_t>(11, CBraid::kMarginColour));
    EXPECT_EQ(PixelRow(surface, 7), std::vector<std::uint32_t>(11, CBraid::kMarginColour));
    EXPECT_EQ(PixelRow(surface, 6), std::vector<std::uint32_t>(11, 0));
}

TEST_F(BraidDraw, tallerViewMovesTheDrawingRowWithoutRestarting) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 48, 20));
    CDrawingSurface surface(48, 20);
    braid.Step(surface);
    surface.Resize(48, 30); // the view grew; the model only moves its bottom row
    braid.SetHeight(30);
    braid.Step(surface);
    EXPECT_EQ(Row(braid), "1234");
    EXPECT_EQ(surface.Pixel(0, 29), braid.Table()[0].colour);
    EXPECT_EQ(braid.Notation().m_nLead, 2);
}

// --- Settings and failures ------------------------------------------------------------------

struct ZoomCase {
    const char* stored;
    int zoom;
};
class ZoomSetting : public BraidDraw, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomSetting, rebuildBringsTheZoomIntoRange) {
    CBraid braid;
    PutConfig("Zoom", GetParam().stored); // changed after construction, as the slider does
    ASSERT_TRUE(braid.SetMethod("None", 400, 40));
    EXPECT_EQ(braid.Zoom(), GetParam().zoom);
    EXPECT_EQ(braid.Bells(), 400 / GetParam().zoom);
}

INSTANTIATE_TEST_SUITE_P(Values, ZoomSetting,
                         testing::ValuesIn(std::vector<ZoomCase>{{"5", 5},
                                                                 {"1", 1},
                                                                 {"20", 20},
                                                                 {"0", 50}, // Fit: 400 / 8
                                                                 {"nonsense", 12},
                                                                 {"-3", 12},
                                                                 {"21", 20},
                                                                 {"2147483647", 20}}));

TEST_F(BraidDraw, constructorWritesTheDefaultZoomBack) {
    for (const char* unusable : {"-1", "wide"}) {
        PutConfig("Zoom", unusable);
        CBraid braid;
        EXPECT_EQ(braid.Zoom(), 12);
        EXPECT_EQ(m_store->Get(kConfigKey, "Zoom"), platform::RegistryValue::Text("12"));
    }
    PutConfig("Zoom", "0"); // Fit is kept, and fitted at the first rebuild
    CBraid fit;
    EXPECT_TRUE(fit.FitZoom());
    EXPECT_EQ(m_store->Get(kConfigKey, "Zoom"), platform::RegistryValue::Text("0"));
}

TEST_F(BraidDraw, failedLoadSelectsNoneAndLeavesBlackBandsAtHome) {
    CBraid braid;
    braid.SetMethodIndex(7); // no such catalogue entry
    EXPECT_FALSE(braid.SetMethod("Missing Method", 60, 40));
    EXPECT_EQ(braid.MethodName(), "None");
    EXPECT_EQ(braid.MethodIndex(), 0);
    EXPECT_EQ(m_store->Get(kConfigKey, "Method"), platform::RegistryValue::Text("0"));
    ASSERT_EQ(braid.Table().size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(braid.Table()[k].colour, 0u);
        EXPECT_EQ(braid.Table()[k].bell, k);
    }
    CDrawingSurface surface(60, 40);
    braid.Step(surface); // whatever the list holds, the walk stays in the table
    EXPECT_TRUE(braid.SetMethod("None", 60, 40));
}

// --- A real method --------------------------------------------------------------------------

TEST_F(BraidDraw, plainBobMinorComesRoundAfterSixtyChangesAndBeeps) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    ASSERT_TRUE(braid.RebuildFromFile(kData + "/methods/plain-bob-minor.zelq", 6));
    ASSERT_EQ(braid.Notation().m_nStage, 6);
    CDrawingSurface surface(96, 40);
    std::vector<int> leadAt;
    int firstRounds = 0;
    for (int step = 1; step <= 61; ++step) {
        braid.Step(surface);
        leadAt.push_back(braid.Notation().m_nLead);
        if (firstRounds == 0 && Row(braid) == "123456")
            firstRounds = step;
    }
    EXPECT_EQ(firstRounds, 60);
    EXPECT_EQ(leadAt[12], 2); // step 13 starts the second lead
    EXPECT_EQ(leadAt[48], 5);
    EXPECT_EQ(leadAt[59], 5);
    EXPECT_EQ(leadAt[60], 1); // step 61 finds rounds after six leads: beep and restart
    EXPECT_EQ(braid.Notation().m_nRow, 1);
    EXPECT_EQ(m_beeps.size(), 1u);
}

} // namespace

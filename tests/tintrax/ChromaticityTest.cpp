// The chromaticity maths of the colour tool: points of the spectrum from the colour model's
// table, the flatness and inside tests for the triangle, and the bands of the preview.
#include "tools/tintrax/core/Chromaticity.h"

#include "colour/SpectralColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Quiet NaN given to the functions under test: SpectralPoint must give no point for it, and
// Collinear counts a triangle with a NaN corner as flat.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SpectrumRow {
    double nm;      // a table row's wavelength
    double X, Y, Z; // its colour-matching values
};

// Rows of the CIE 1964 10° table: the point is the row's share of each value.
TEST(SpectralPoint, TableRowsGiveTheirShares) {
    const SpectrumRow rows[] = {
        {445, 0.3867, 0.0747, 2.0273},
        {555, 0.6161, 0.9991, 0.0011},
        {595, 1.1343, 0.7204, 0.0000},
        {700, 0.0096, 0.0037, 0.0000},
    };
    for (const SpectrumRow& row : rows) {
        const std::optional<CColourPoint> p = SpectralPoint(row.nm);
        // ASSERT rather than EXPECT, so an empty optional is never dereferenced on the next lines;
        // the wavelength is streamed so a failure names its row.
        ASSERT_TRUE(p) << row.nm;
        // For 555 nm the sum is 0.6161 + 0.9991 + 0.0011 = 1.6163, so x must be within 1e-12 of
        // 0.6161 / 1.6163 ≈ 0.3812 and y of 0.9991 / 1.6163 ≈ 0.6181.
        const double sum = row.X + row.Y + row.Z;
        EXPECT_NEAR(p->m_x, row.X / sum, 1e-12) << row.nm;
        EXPECT_NEAR(p->m_y, row.Y / sum, 1e-12) << row.nm;
    }
    // The violet end has light but no luminance.
    const std::optional<CColourPoint> violet = SpectralPoint(380);
    // Stops the test before an empty point is read; y is compared exactly, not within a tolerance.
    ASSERT_TRUE(violet);
    EXPECT_NEAR(violet->m_x, 0.2222, 1e-4);
    EXPECT_EQ(violet->m_y, 0.0);
}

TEST(SpectralPoint, NoLightGivesNoPoint) {
    // Both edges are probed closely: 380 gives a point but 379.9 gives none, and 775.0 already
    // gives none; negative, far-out and NaN wavelengths give none either.
    for (double nm : {0.0, 360.0, 379.9, 775.0, 775.1, 780.0, 830.0, -5.0, kNaN})
        EXPECT_FALSE(SpectralPoint(nm)) << nm;
}

// `what` names the case in failure output; `collinear` is the answer Collinear must give.
struct FlatCase {
    const char* what;
    CColourPoint a, b, c;
    bool collinear;
};

TEST(Collinear, Table) {
    // Together the rows show that point order does not matter, that repeated points count as flat,
    // that an offset of 1e-8 from the line still counts as flat while one of 1e-3 does not, and
    // that a NaN coordinate counts as flat.
    const FlatCase cases[] = {
        {"default primaries", {0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, false},
        {"on y = x", {0.2, 0.2}, {0.4, 0.4}, {0.6, 0.6}, true},
        {"on y = x, out of order", {0.6, 0.6}, {0.2, 0.2}, {0.4, 0.4}, true},
        {"vertical", {0.3, 0.1}, {0.3, 0.5}, {0.3, 0.2}, true},
        {"two the same", {0.3, 0.3}, {0.3, 0.3}, {0.6, 0.1}, true},
        {"all the same", {0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}, true},
        {"thinner than four decimals", {0.1, 0.1}, {0.5, 0.5}, {0.3, 0.30000001}, true},
        {"thin but real", {0.1, 0.1}, {0.5, 0.5}, {0.3, 0.301}, false},
        {"no number", {kNaN, 0.3}, {0.2, 0.7}, {0.1, 0.1}, true},
    };
    for (const FlatCase& c : cases)
        EXPECT_EQ(Collinear(c.a, c.b, c.c), c.collinear) << c.what;
}

// Both windings of the triangle must give the same answer, a corner counts as inside, and points
// well beyond the triangle are outside under either winding.
TEST(InsideTriangle, EitherTurnAndEdges) {
    const CColourPoint r(0.64, 0.33), g(0.30, 0.60), b(0.15, 0.06);
    const CColourPoint d65(0.3127, 0.3290);
    EXPECT_TRUE(InsideTriangle(d65, r, g, b));
    EXPECT_TRUE(InsideTriangle(d65, b, g, r)); // the other way round
    EXPECT_TRUE(InsideTriangle(r, r, g, b));   // a corner
    EXPECT_FALSE(InsideTriangle({0.7, 0.6}, r, g, b));
    EXPECT_FALSE(InsideTriangle({0.05, 0.05}, b, g, r));
}

struct SpacingCase {
    int count;
    double bottom, top;
    std::vector<double> expected;
};

TEST(BellWavelengths, EvenlyFromBottomToTop) {
    // Spacing is (top − bottom) / (count − 1): 3 bells over 460–620 step by 80 to give 460, 540,
    // 620; 5 bells over 400–600 step by 50. Zero and negative counts give an empty list.
    const SpacingCase cases[] = {
        {3, 460, 620, {460, 540, 620}},
        {5, 400, 600, {400, 450, 500, 550, 600}},
        {1, 460, 620, {460}},      // a single bell gets Bottom
        {2, 620, 460, {620, 460}}, // backwards when Bottom is above Top
        {0, 460, 620, {}},
        {-4, 460, 620, {}},
    };
    for (const SpacingCase& c : cases)
        EXPECT_EQ(BellWavelengths(c.count, c.bottom, c.top), c.expected) << c.count;
}

class PreviewBandsTest : public ::testing::Test {
protected:
    // Distinct treble and tenor colours, so a band taken from a highlight cannot be mistaken for a
    // spectral one.
    PreviewBandsTest() {
        m_settings.SetColour(Highlight::Treble, kTreble);
        m_settings.SetColour(Highlight::Tenor, kTenor);
    }

    // The expected colour of one band, made from the same colour space, intensity and gamma as the
    // settings, so that only the choice of wavelengths is under test.
    ColourRef Spectral(double nm) const {
        return SpectralColour(nm, m_settings.Space(), m_settings.Get(Setting::Intensity),
                              m_settings.Get(Setting::Gamma));
    }

    static constexpr ColourRef kTreble = 0x000000FF; // red
    static constexpr ColourRef kTenor = 0x0000FF00;  // green
    ColourSettings m_settings = DefaultColourSettings();
};

TEST_F(PreviewBandsTest, WorkingBellsRunFromBottomToTop) {
    // The expected bands step by (620 − 460) / 4 = 40 nm from the default Bottom to Top.
    const std::vector<ColourRef> bands = PreviewBands(m_settings, 5, {false, false});
    const std::vector<ColourRef> expected = {Spectral(460), Spectral(500), Spectral(540),
                                             Spectral(580), Spectral(620)};
    EXPECT_EQ(bands, expected);
}

TEST_F(PreviewBandsTest, HighlightsTakeTheEndsAndTheSpectrumSpreadsBetween) {
    // Both highlights take the two ends, leaving three spectral bands that still span the whole
    // range: 460, 540, 620.
    const std::vector<ColourRef> both = PreviewBands(m_settings, 5, {true, true});
    const std::vector<ColourRef> expected = {kTreble, Spectral(460), Spectral(540), Spectral(620),
                                             kTenor};
    EXPECT_EQ(both, expected);

    // One highlight leaves two spectral bands, at Bottom and Top, and the highlight keeps its own
    // end.
    const std::vector<ColourRef> treble = PreviewBands(m_settings, 3, {true, false});
    EXPECT_EQ(treble, (std::vector<ColourRef>{kTreble, Spectral(460), Spectral(620)}));
    const std::vector<ColourRef> tenor = PreviewBands(m_settings, 3, {false, true});
    EXPECT_EQ(tenor, (std::vector<ColourRef>{Spectral(460), Spectral(620), kTenor}));
}

TEST_F(PreviewBandsTest, FewBells) {
    // One bell with both highlights: the tenor is written last, as the braid does.
    EXPECT_EQ(PreviewBands(m_settings, 1, {true, true}), std::vector<ColourRef>{kTenor});
    // Two bells with both highlights leave no room for a spectral band.
    EXPECT_EQ(PreviewBands(m_settings, 2, {true, true}), (std::vector<ColourRef>{kTreble, kTenor}));
    EXPECT_EQ(PreviewBands(m_settings, 1, {false, false}), std::vector<ColourRef>{Spectral(460)});
    // Zero and negative counts give no bands, whatever highlights are asked for.
    EXPECT_TRUE(PreviewBands(m_settings, 0, {true, true}).empty());
    EXPECT_TRUE(PreviewBands(m_settings, -2, {false, false}).empty());
}

} // namespace

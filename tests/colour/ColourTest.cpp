/*
 * Tests the path from a wavelength to a packed display colour. `SetWavelength` fills a `CColour`
 * with X, Y, Z and their chromaticities from the spectral table, and `SpectralColour` carries a
 * wavelength through to a `ColourRef` for a given colour space, intensity and gamma. The tests
 * check the table and its interpolation, the expected bytes in the default space, the fade near
 * both ends, `CLine::Intersect`, and colour spaces so broken that a value must still come out the
 * same each time.
 */
#include "colour/Colour.h"
#include "colour/Line.h"
#include "colour/SpectralColour.h"
#include "colour/SpectralTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// The default colour space of the settings.
const CColourSpace kDefaultSpace({0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3291});

// Fed in as wavelengths, coordinates, intensities and gammas to check that none of them leaks into
// a colour value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Rgb {
    std::uint32_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Besides splitting, checks the top byte of every value passed, so the degenerate tests call it
// just for that check.
Rgb Split(ColourRef c) {
    EXPECT_EQ(c & 0xFF000000u, 0u) << "top byte of a colour value must be 0";
    return {RedOf(c), GreenOf(c), BlueOf(c)};
}

// --- Spectral lookup ---------------------------------------------------------------------

struct TableRow {
    double nm, x, y, z;
};
class SpectralLookup : public testing::TestWithParam<TableRow> {};

// At a wavelength in the table the lookup must return that row exactly, and `m_sum` must be X + Y
// + Z.
TEST_P(SpectralLookup, tablePointGivesTheRowItself) {
    const TableRow row = GetParam();
    CColour c(kDefaultSpace);
    c.SetWavelength(row.nm);
    EXPECT_DOUBLE_EQ(c.m_X, row.x);
    EXPECT_DOUBLE_EQ(c.m_Y, row.y);
    EXPECT_DOUBLE_EQ(c.m_Z, row.z);
    EXPECT_DOUBLE_EQ(c.m_sum, row.x + row.y + row.z);
}

INSTANTIATE_TEST_SUITE_P(CheckRows, SpectralLookup,
                         testing::ValuesIn(std::vector<TableRow>{
                             {380, 0.0002, 0.0000, 0.0007},
                             {445, 0.3867, 0.0747, 2.0273},
                             {525, 0.1730, 0.8233, 0.0431}, // z̄ must not read 0.0430
                             {555, 0.6161, 0.9991, 0.0011},
                             {560, 0.7052, 0.9973, 0.0000}, // z̄ is zero from here up
                             {595, 1.1343, 0.7204, 0.0000},
                             {700, 0.0096, 0.0037, 0.0000},
                         }));

// Row k is at 380 + 5k nm, so 81 rows run from 380 to 780; rows 79 and 80, 775 and 780 nm, are all
// zero.
TEST(SpectralTable, hasEightyOneRowsEndingInZeros) {
    EXPECT_EQ(colour::kSpectralTable.size(), 81u);
    for (int k : {79, 80}) {
        EXPECT_EQ(colour::kSpectralTable[k].x, 0.0);
        EXPECT_EQ(colour::kSpectralTable[k].y, 0.0);
        EXPECT_EQ(colour::kSpectralTable[k].z, 0.0);
    }
}

// 384.6 nm is less than half a nanometre below 385, so row 385 is used with t = (384.6 − 385) / 5
// = −0.08, extending the 385–390 segment backwards.
TEST(SpectralLookup, belowHalfANanometreUsesTheNextRowWithNegativeT) {
    CColour c(kDefaultSpace);
    c.SetWavelength(384.6);
    const auto& r385 = colour::kSpectralTable[1];
    const auto& r390 = colour::kSpectralTable[2];
    EXPECT_NEAR(c.m_X, r385.x + (r390.x - r385.x) * -0.08, 1e-12);
    EXPECT_NEAR(c.m_Z, r385.z + (r390.z - r385.z) * -0.08, 1e-12);
}

// At 380 nm Y is 0, so y = 0, while x = 0.0002 / 0.0009 ≈ 0.2222 and z = 0.0007 / 0.0009 ≈ 0.7778;
// with no luminance the colour is black.
TEST(SpectralLookup, lowEndHasZeroYAndGivesBlack) {
    CColour c(kDefaultSpace);
    c.SetWavelength(380);
    EXPECT_NEAR(c.m_x, 0.2222, 1e-4);
    EXPECT_EQ(c.m_y, 0.0);
    EXPECT_NEAR(c.m_z, 0.7778, 1e-4);
    EXPECT_EQ(SpectralColour(380, kDefaultSpace, 1.23, 2.2), 0u);
}

// 775.0 is inside the table but its rows are zero, so it is black like 780; NaN and infinities
// must give sums of exactly 0, which a NaN sum would fail.
TEST(SpectralLookup, outsideTheRangeIsZeroAndBlack) {
    for (double nm : {379.9, 775.0, 775.1, 780.0, 1e9, -5.0, kNaN, kInf, -kInf}) {
        CColour c(kDefaultSpace);
        c.SetWavelength(nm);
        EXPECT_EQ(c.m_X + c.m_Y + c.m_Z, 0.0) << nm;
        EXPECT_EQ(c.m_x + c.m_y + c.m_z, 0.0) << nm;
        EXPECT_EQ(SpectralColour(nm, kDefaultSpace, 1.23, 2.2), 0u) << nm;
    }
}

// --- The whole pipeline in the default space ---------------------------------------------

struct PipelineCase {
    double nm, intensity, gamma;
    Rgb expected;
};
class Pipeline : public testing::TestWithParam<PipelineCase> {};

TEST_P(Pipeline, givesTheDisplayColour) {
    const PipelineCase c = GetParam();
    EXPECT_EQ(Split(SpectralColour(c.nm, kDefaultSpace, c.intensity, c.gamma)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(DefaultSpace, Pipeline,
                         testing::ValuesIn(std::vector<PipelineCase>{
                             {460, 1.23, 2.2, {0, 66, 255}},
                             {540, 1.23, 2.2, {148, 255, 0}}, // clipped onto red–green
                             {620, 1.23, 2.2, {255, 0, 67}},
                             {450, 1.23, 2.2, {38, 0, 127}}, // lower fade at 10/20
                             {630, 1.23, 2.2, {127, 0, 44}}, // upper fade at 10/20
                             {540, 1.0, 0.0, {108, 245, 0}}, // BT.709 curve
                             {440, 1.23, 2.2, {0, 0, 0}},
                             {640, 1.23, 2.2, {0, 0, 0}},
                         }));

// The white point's chromaticity at Y = 1 must give three equal bytes; 189 is the value at
// intensity 1.23 and gamma 2.2.
TEST(ToRGB, whitePointGivesEqualGrey189) {
    const CColour white(0.3127, 0.3291, 1.0, kDefaultSpace);
    EXPECT_EQ(Split(white.ToRGB(1.23, 2.2)), (Rgb{189, 189, 189}));
}

// All-zero chromaticity leaves `m_z` at 0 rather than 1 − x − y and must give black.
TEST(ToRGB, zeroChromaticityIsBlack) {
    const CColour none(0.0, 0.0, 0.0, kDefaultSpace);
    EXPECT_EQ(none.m_z, 0.0);
    EXPECT_EQ(none.ToRGB(1.23, 2.2), 0u);
}

// The colour a wavelength would have without the end fade.
ColourRef Unfaded(double nm) {
    CColour spectral(kDefaultSpace);
    spectral.SetWavelength(nm);
    double x = spectral.m_x, y = spectral.m_y;
    ClipToGamut(GamutEdges(kDefaultSpace), kDefaultSpace.m_white, x, y);
    return CColour(x, y, spectral.m_Y, kDefaultSpace).ToRGB(1.23, 2.2);
}

struct FadeCase {
    double nm;
    int twentieths; // fade factor expected from the truncated wavelength
};
class Fade : public testing::TestWithParam<FadeCase> {};

// Each byte is scaled by whole twentieths with integer division: a full byte of 255 at 12/20
// becomes 255 × 12 / 20 = 153.
TEST_P(Fade, scalesEachByteInWholeNanometreSteps) {
    const FadeCase c = GetParam();
    const Rgb full = Split(Unfaded(c.nm));
    const auto scaled = [&](std::uint32_t byte) { return byte * c.twentieths / 20; };
    EXPECT_EQ(Split(SpectralColour(c.nm, kDefaultSpace, 1.23, 2.2)),
              (Rgb{scaled(full.r), scaled(full.g), scaled(full.b)}));
}

// The lower factor is the truncated wavelength minus 440 (452.5 gives 12), and the upper factor is
// 640 minus the truncated wavelength (635.5 gives 5, 620.9 still 20).
INSTANTIATE_TEST_SUITE_P(BothEnds, Fade,
                         testing::ValuesIn(std::vector<FadeCase>{
                             {440.9, 0},
                             {441.0, 1},
                             {452.5, 12},
                             {459.9, 19},
                             {460.0, 20},
                             {620.0, 20},
                             {620.9, 20},
                             {621.0, 19},
                             {635.5, 5},
                             {639.9, 1},
                         }));

// --- Lines -------------------------------------------------------------------------------

TEST(Line, intersectFindsTheCrossing) {
    // Each line is given by two points, x1, y1, x2, y2; the diagonals of the unit square cross at
    // its centre.
    const CLine rising(0, 0, 1, 1), falling(0, 1, 1, 0);
    double x = -1, y = -1;
    ASSERT_TRUE(rising.Intersect(falling, x, y));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
}

// Both slanted and vertical parallels must fail, and a failed call must leave the output point as
// it was.
TEST(Line, parallelLinesFailAndLeaveThePoint) {
    double x = 7, y = 8;
    EXPECT_FALSE(CLine(0, 0, 1, 1).Intersect(CLine(0, 1, 1, 2), x, y));
    EXPECT_FALSE(CLine(0.2, 0, 0.2, 1).Intersect(CLine(0.5, 0, 0.5, 1), x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

// The upright line is x = 0.3 and the sloped one is y = 2x, so they cross at y = 0.6; both orders
// are tried so that a vertical line works as either operand.
TEST(Line, verticalLineCrossesAtItsX) {
    const CLine upright(0.3, 0.1, 0.3, 0.9), sloped(0, 0, 1, 2);
    double x = 0, y = 0;
    ASSERT_TRUE(upright.Intersect(sloped, x, y));
    EXPECT_DOUBLE_EQ(x, 0.3);
    EXPECT_DOUBLE_EQ(y, 0.6);
    ASSERT_TRUE(sloped.Intersect(upright, x, y));
    EXPECT_DOUBLE_EQ(y, 0.6);
}

// --- Degenerate colour spaces: some colour, never a crash ----------------------------------

struct DegenerateCase {
    const char* what;
    CColourSpace space;
    double intensity, gamma;
};
class Degenerate : public testing::TestWithParam<DegenerateCase> {};

// Every wavelength gives a colour value, the same one each time it is asked (a value that
// depended on a stray NaN reaching an integer conversion would not be), and outside the
// table's wavelengths, where no light is seen, black.
TEST_P(Degenerate, everyWavelengthGivesAColourValue) {
    // Sweeps 370 to 790 nm in quarter steps, past both ends of the table, and collects every value
    // before checking any, so the second pass asks each wavelength afresh.
    const DegenerateCase c = GetParam();
    std::vector<ColourRef> first;
    for (double nm = 370; nm <= 790; nm += 0.25)
        first.push_back(SpectralColour(nm, c.space, c.intensity, c.gamma));
    std::size_t k = 0;
    for (double nm = 370; nm <= 790; nm += 0.25, ++k) {
        Split(first[k]);
        EXPECT_EQ(SpectralColour(nm, c.space, c.intensity, c.gamma), first[k]) << nm;
    }
    // Far outside the table, and for NaN and infinity, no light is seen, so the value must be
    // exactly black in every space.
    for (double nm : {300.0, 379.0, 781.0, 1e9, -1e9, kNaN, kInf})
        EXPECT_EQ(SpectralColour(nm, c.space, c.intensity, c.gamma), 0u) << nm;
    // Only the top byte of the white point's colour is checked, since in these spaces its bytes
    // have no expected value.
    Split(CColour(c.space.m_white.m_x, c.space.m_white.m_y, 1.0, c.space)
              .ToRGB(c.intensity, c.gamma));
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, Degenerate,
    testing::ValuesIn(std::vector<DegenerateCase>{
        {"white y 0", {{0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.0}}, 1.23, 2.2},
        {"green above blue", {{0.67, 0.33}, {0.15, 0.71}, {0.15, 0.06}, {0.3, 0.3}}, 1.23, 2.2},
        {"white on a primary's x", {{0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.67, 0.5}}, 1, 0},
        {"collinear", {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}}, 1.23, 2.2},
        {"all zero", {}, 1.23, 2.2},
        {"huge", {{1e308, 1e308}, {-1e308, 1e308}, {0, -1e308}, {1e308, 1e-308}}, 1e308, 1e-308},
        {"not a number", {{kNaN, kNaN}, {kNaN, 0.7}, {0.1, kNaN}, {kNaN, kNaN}}, kNaN, kNaN},
        {"infinite", {{kInf, 0.3}, {0.2, -kInf}, {0.1, 0.1}, {kInf, kInf}}, kInf, -kInf},
        {"negative gamma", {{0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3291}}, 1, -2},
    }),
    [](const testing::TestParamInfo<DegenerateCase>& test) {
        // Spaces and the apostrophe in "primary's" are the only characters in these labels that
        // test names refuse, so "white on a primary's x" runs as `white_on_a_primary_s_x`.
        std::string name = test.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == '\'')
                ch = '_';
        return name;
    });

} // namespace

// The bells the braid rings and the width of their bands: "Bells" rings a stage-general method
// on that many bells and a fixed-stage one only where its header allows; Zoom's Fit shares the
// view between the bells rung; a braid narrower than its view stands centred between margins.
#include "notation/convert/NotationToZelq.h"
#include "shell/config/BraidSize.h"
#include "tests/braid/BraidFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <string>

namespace {

const std::string kData = VANTREL_TEST_DATA;

class BraidFit : public BraidFixture {
protected:
    BraidFit() {
        std::string error;
        const auto text = notation::ZelqFromNotation("-38-14-1258-36-14-58-16-78,12", 8,
                                                     "Cambridge Surprise Major", error);
        EXPECT_TRUE(text) << error;
        std::ofstream(m_fixed) << text.value_or("");
        m_store->Put(kMethodsKey, "1", platform::RegistryValue::Text(kGeneral));
        m_store->Put(kMethodsKey, "2", platform::RegistryValue::Text(m_fixed));
    }

    // Rings catalogue entry `index` with "Bells" and "Zoom" set, on a width × 200 view.
    bool Ring(CBraid& braid, int index, const char* bells, const char* zoom, int width) {
        PutConfig("Bells", bells);
        PutConfig("Zoom", zoom);
        braid.SetMethodIndex(index);
        return braid.SetMethod(index == 1 ? "Plain Bob" : "Cambridge Surprise Major", width, 200);
    }

    static constexpr int kGeneralMethod = 1, kFixedMethod = 2;
    const std::string kGeneral = kData + "/methods/plain-bob.zelq";
    const std::string m_fixed = testing::TempDir() + "/cambridge-surprise-major.zelq";
};

TEST_F(BraidFit, bellsRingsAGeneralMethodOnThatManyAndAFixedOneWhereItsHeaderAllows) {
    const struct {
        int method;
        const char* bells;
        bool loads;
        int stage;
    } cases[] = {
        {kGeneralMethod, "6", true, 6}, {kGeneralMethod, "8", true, 8},
        {kGeneralMethod, "7", true, 7}, {kGeneralMethod, "0", true, 50}, // Fit: as many as fit
        {kFixedMethod, "8", true, 8},   {kFixedMethod, "12", true, 8},   // lowered to its own
        {kFixedMethod, "6", true, 8}, // too few for it: rung on its own stage all the same
        {kFixedMethod, "0", true, 8},
    };
    for (const auto& c : cases) {
        CBraid braid;
        EXPECT_EQ(Ring(braid, c.method, c.bells, "12", 600), c.loads) << c.method << " " << c.bells;
        // Bells below the method's stage are refused, and the braid says which it was given.
        EXPECT_EQ(braid.StageRefused(), c.loads && c.stage > std::atoi(c.bells) && *c.bells != '0'
                                            ? std::atoi(c.bells)
                                            : 0)
            << c.method << " " << c.bells;
        if (c.loads) {
            EXPECT_EQ(braid.Bells(), c.stage) << c.method << " " << c.bells;
            EXPECT_EQ(braid.Zoom(), 12);
        } else {
            EXPECT_EQ(braid.MethodName(), "None");
        }
    }
}

TEST_F(BraidFit, fitSharesTheViewBetweenTheBellsRung) {
    const struct {
        int method;
        const char* bells;
        int width, stage, band, left;
    } cases[] = {
        {kGeneralMethod, "0", 600, 8, 75, 0},     // Fit with Fit rings eight
        {kGeneralMethod, "0", 1200, 8, 120, 120}, // no band wider than 120
        {kGeneralMethod, "6", 600, 6, 100, 0},
        {kGeneralMethod, "5", 600, 5, 100, 0}, // the odd stage's column shares too
        {kGeneralMethod, "12", 1366, 12, 113, 5},
        {kFixedMethod, "12", 600, 8, 75, 0}, // the bells rung, not the bells offered
        {kFixedMethod, "0", 1000, 8, 120, 20},
    };
    for (const auto& c : cases) {
        CBraid braid;
        ASSERT_TRUE(Ring(braid, c.method, c.bells, "0", c.width));
        EXPECT_TRUE(braid.FitZoom());
        EXPECT_EQ(braid.Bells(), c.stage) << c.bells << " on " << c.width;
        EXPECT_EQ(braid.Zoom(), c.band) << c.bells << " on " << c.width;
        EXPECT_EQ(braid.Left(), c.left) << c.bells << " on " << c.width;
    }
}

// The rows stay square at Fit: a change is as many pixel rows high as its bands are wide.
TEST_F(BraidFit, aChangeAtFitIsAsTallAsItsBandsAreWide) {
    CBraid braid;
    ASSERT_TRUE(Ring(braid, kGeneralMethod, "6", "0", 300));
    ASSERT_EQ(braid.Zoom(), 50);
    CDrawingSurface surface(300, 200);
    braid.Step(surface);
    EXPECT_EQ(surface.RowsScrolled(), 50);
    // Rounds then the first change, 214365: bell 2 leads, 50 rows of it above the bottom row.
    EXPECT_EQ(surface.Pixel(0, 198), braid.Table()[0].colour);
    EXPECT_EQ(surface.Pixel(0, 149), braid.Table()[0].colour);
    EXPECT_EQ(braid.Table()[0].bell, 1);
}

TEST_F(BraidFit, aNarrowBraidIsCentredBetweenMarginsOfTheWindowColour) {
    CBraid braid;
    braid.SetMarginColour(0x00336699);
    ASSERT_TRUE(Ring(braid, kFixedMethod, "0", "12", 600));
    ASSERT_EQ(braid.Bells(), 8);
    ASSERT_EQ(braid.Left(), 252);
    CDrawingSurface surface(600, 200);
    for (int change = 0; change < 3; ++change)
        braid.Step(surface);
    for (int x : {0, 251, 348, 599})
        EXPECT_EQ(surface.Pixel(x, 198), 0x00336699u) << x;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(surface.Pixel(252 + k * 12 + 6, 198), braid.Table()[k].colour) << k;
}

// Full screen draws on at another width: the bands stay as wide and centre again.
TEST_F(BraidFit, anotherDrawingWidthCentresAgain) {
    CBraid braid;
    ASSERT_TRUE(Ring(braid, kGeneralMethod, "8", "12", 600));
    braid.SetDrawingSize(12, 1000, 200);
    EXPECT_EQ(braid.Left(), 452);
}

} // namespace

// Following bells in the braid model: a followed bell's colour moves with it row by row, its
// place bell is named at each lead, each lead end is ruled off, and rebuilds and the treble and
// tenor highlights have their say.
#include "tests/braid/BraidFixture.h"
#include "tests/support/ReadLines.h"

#include <filesystem>
#include <string>
#include <vector>

#ifndef VANTREL_TEST_DATA
#error "VANTREL_TEST_DATA must name the tests/data directory"
#endif
#ifndef VANTREL_METHODS
#error "VANTREL_METHODS must name the bundled methods' directory"
#endif

namespace {

const std::string kData = VANTREL_TEST_DATA;

class BraidFollow : public BraidFixture {
protected:
    // Plain Bob Minor from the test methods on a 6-bell braid of zoom 3.
    void LoadPlainBobMinor(CBraid& braid) {
        PutConfig("Zoom", "3");
        ASSERT_TRUE(braid.SetMethod("None", 18, 60));
        ASSERT_TRUE(braid.RebuildFromFile(kData + "/methods/plain-bob-minor.zelq", 6));
        ASSERT_EQ(braid.Bells(), 6);
    }

    static CFollowSet Following(std::initializer_list<int> bells) {
        CFollowSet set;
        for (int bell : bells)
            set.Add(bell);
        return set;
    }

    // The positions whose band has `colour`.
    static std::vector<int> PositionsIn(const CBraid& braid, std::uint32_t colour) {
        std::vector<int> positions;
        for (int k = 0; k < braid.Bells(); ++k)
            if (braid.Table()[k].colour == colour)
                positions.push_back(k);
        return positions;
    }
};

// --- A followed bell's line -----------------------------------------------------------------

TEST_F(BraidFollow, bellTwoOfPlainBobMinorKeepsItsColourThroughTheCourse) {
    const std::vector<std::string> rows =
        testdata::ReadLines(kData + "/braid/plain-bob-minor.rows");
    ASSERT_EQ(rows.size(), 61u); // rounds and the sixty changes of the plain course
    CBraid braid;
    LoadPlainBobMinor(braid);
    braid.SetFollowed(Following({1}));
    CDrawingSurface surface(18, 60);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        braid.Step(surface);
        const int expected = static_cast<int>(rows[row].find('2'));
        EXPECT_EQ(PositionsIn(braid, kFollowPalette[0]), std::vector<int>{expected}) << row;
        // On the picture too: the change's rows at the bottom.
        EXPECT_EQ(surface.Pixel(expected * 3 + 1, 58), kFollowPalette[0]) << row;
    }
}

TEST_F(BraidFollow, unfollowingGivesTheBellItsOwnColourBackFromTheNextChange) {
    CBraid braid;
    LoadPlainBobMinor(braid);
    const std::uint32_t own = braid.Table()[1].colour;
    braid.SetFollowed(Following({1}));
    CDrawingSurface surface(18, 60);
    for (int k = 0; k < 5; ++k)
        braid.Step(surface);
    braid.SetFollowed(CFollowSet());
    EXPECT_TRUE(PositionsIn(braid, kFollowPalette[0]).empty());
    EXPECT_EQ(PositionsIn(braid, own).size(), 1u);
}

TEST_F(BraidFollow, fourBellsTakeTheirSlotsColoursAndSettingsOverrideThePalette) {
    PutConfig("Follow Colour 3", "0x00123456");
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    CFollowSet set;
    set.Click(5, false);
    set.Click(2, true);
    set.Click(4, true);
    set.Click(6, true);
    braid.SetFollowed(set);
    EXPECT_EQ(braid.Table()[5].colour, kFollowPalette[0]);
    EXPECT_EQ(braid.Table()[2].colour, kFollowPalette[1]);
    EXPECT_EQ(braid.Table()[4].colour, 0x00123456u);
    EXPECT_EQ(braid.Table()[6].colour, kFollowPalette[3]);
}

// --- Treble and tenor -----------------------------------------------------------------------

TEST_F(BraidFollow, trebleAndTenorSettingsWinWhereTheyNameTheSameBell) {
    PutConfig("Show Treble", "1");
    PutConfig("Show Tenor", "1");
    PutConfig("Treble Colour", "0x00000011");
    PutConfig("Tenor Colour", "0x00000022");
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    braid.SetFollowed(Following({0, 7, 3}));
    EXPECT_EQ(braid.Table()[0].colour, 0x00000011u);
    EXPECT_EQ(braid.Table()[7].colour, 0x00000022u);
    EXPECT_EQ(braid.Table()[3].colour, kFollowPalette[2]); // its own slot's colour
    // Still followed: the highlight only takes over the colour.
    EXPECT_TRUE(braid.Followed().Has(0));

    // Without the highlights the followed treble and tenor take their slots' colours.
    PutConfig("Show Treble", "0");
    PutConfig("Show Tenor", "0");
    ASSERT_TRUE(braid.Rebuild(96, 40));
    EXPECT_EQ(braid.Table()[0].colour, kFollowPalette[0]);
    EXPECT_EQ(braid.Table()[7].colour, kFollowPalette[1]);
}

// --- Rebuilds -------------------------------------------------------------------------------

TEST_F(BraidFollow, aRebuildKeepsTheBellsTheNewStageHasAndDropsTheRest) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40)); // 8 bells
    braid.SetFollowed(Following({1, 6, 4}));
    ASSERT_TRUE(braid.Rebuild(72, 40)); // 6 bells: bell 7 goes
    EXPECT_EQ(braid.Followed().Text(), "2,0,5");
    EXPECT_EQ(PositionsIn(braid, kFollowPalette[0]), std::vector<int>{1});
    EXPECT_EQ(PositionsIn(braid, kFollowPalette[2]), std::vector<int>{4});
    ASSERT_TRUE(braid.Rebuild(96, 40)); // back to 8: what was dropped stays dropped
    EXPECT_EQ(braid.Followed().Text(), "2,0,5");
    // A method whose header lowers the stage drops the same way.
    ASSERT_TRUE(braid.RebuildFromFile(kData + "/braid/odd-plain-hunt.zelq", 3));
    EXPECT_EQ(braid.Followed().Text(), "2");
}

TEST_F(BraidFollow, theSettingIsReadWhenTheModelIsMadeAndKeptToTheStage) {
    PutConfig("Follow", "3,12,x");
    PutConfig("Rule Off", "1");
    CBraid braid;
    EXPECT_EQ(braid.Followed().Text(), "3,12");
    EXPECT_TRUE(braid.RuleOff());
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    EXPECT_EQ(braid.Followed().Text(), "3");
}

// --- Place bells ----------------------------------------------------------------------------

struct PlaceBellCase {
    const char* method;              // in tests/data/methods, else among the bundled methods
    int stage;                       // bells rung
    int bell;                        // from 1
    std::vector<std::string> places; // lead by lead through the plain course
};

std::string MethodPath(const std::string& name) {
    const std::string test = kData + "/methods/" + name;
    return std::filesystem::exists(test) ? test : std::string(VANTREL_METHODS) + "/" + name;
}

class PlaceBells : public BraidFixture, public testing::WithParamInterface<PlaceBellCase> {};

// The lead heads of the plain courses, from the methods library's notation:
//   Plain Bob Major          12345678 13527486 15738264 17856342 18674523 16482735 14263857
//   Cambridge Surprise Major 12345678 15738264 18674523 14263857 13527486 17856342 16482735
TEST_P(PlaceBells, eachLeadOfThePlainCourseNamesItsPlaceBell) {
    const PlaceBellCase& c = GetParam();
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 96, 40));
    ASSERT_TRUE(braid.RebuildFromFile(MethodPath(c.method), c.stage));
    CFollowSet set;
    set.Add(c.bell - 1);
    braid.SetFollowed(set);
    CDrawingSurface surface(96, 40);
    std::vector<std::string> places;
    for (int change = 0; change < 7 * 32 && places.size() < 7; ++change) {
        const bool starts = braid.LeadEndsHere();
        braid.Step(surface);
        if (starts)
            places.push_back(braid.PlaceBellsText());
    }
    std::vector<std::string> expected;
    for (const std::string& place : c.places) {
        // "4ths" names a place bell; "leads" and "hunt bell" stand as they are.
        const bool ordinal = place[0] >= '0' && place[0] <= '9';
        expected.push_back("Bell " + std::to_string(c.bell) + ": " + place +
                           (ordinal ? " place bell" : ""));
    }
    EXPECT_EQ(places, expected);
}

INSTANTIATE_TEST_SUITE_P(
    PlainCourses, PlaceBells,
    testing::ValuesIn(std::vector<PlaceBellCase>{
        {"plain-bob.zelq", 8, 2, {"2nds", "4ths", "6ths", "8ths", "7ths", "5ths", "3rds"}},
        {"plain-bob.zelq", 8, 5, {"5ths", "3rds", "2nds", "4ths", "6ths", "8ths", "7ths"}},
        {"plain-bob.zelq", 8, 8, {"8ths", "7ths", "5ths", "3rds", "2nds", "4ths", "6ths"}},
        {"cambridge-surprise.zelq", 8, 2, {"2nds", "6ths", "7ths", "3rds", "4ths", "8ths", "5ths"}},
        {"cambridge-surprise.zelq", 8, 5, {"5ths", "2nds", "6ths", "7ths", "3rds", "4ths", "8ths"}},
        {"cambridge-surprise.zelq", 8, 7, {"7ths", "3rds", "4ths", "8ths", "5ths", "2nds", "6ths"}},
        // The treble hunts: never "1sts place bell".
        {"plain-bob.zelq", 8, 1, std::vector<std::string>(7, "hunt bell")},
        {"cambridge-surprise.zelq", 8, 1, std::vector<std::string>(7, "hunt bell")},
        // Grandsire has two hunt bells, the treble and the 2.
        {"grandsire.zelq", 7, 2, std::vector<std::string>(7, "hunt bell")},
        // Stedman has no hunt bell: each bell in turn starts a lead in 1st place, and leads.
        {"stedman.zelq", 7, 1, {"leads", "7ths", "4ths", "3rds", "2nds", "5ths", "6ths"}},
        {"stedman.zelq", 7, 3, {"3rds", "2nds", "5ths", "6ths", "leads", "7ths", "4ths"}},
    }));

TEST_F(BraidFollow, placeBellsOfSeveralBellsAndBeforeTheFirstChange) {
    CBraid braid;
    LoadPlainBobMinor(braid);
    braid.SetFollowed(Following({4, 1}));
    EXPECT_EQ(braid.PlaceBellsText(), "Bell 5: 5ths place bell, Bell 2: 2nds place bell");
    EXPECT_EQ(braid.LeadStartPosition(6), -1); // not rung
    braid.SetFollowed(CFollowSet());
    EXPECT_EQ(braid.PlaceBellsText(), "");
}

// --- Rule-offs ------------------------------------------------------------------------------

TEST_F(BraidFollow, everyLeadEndIsRuledOffUnderItsLastRow) {
    CBraid braid;
    LoadPlainBobMinor(braid);
    braid.SetRuleOff(true);
    CDrawingSurface surface(18, 60);
    const std::vector<std::uint32_t> rule(18, CBraid::kRuleColour);
    for (int change = 1; change <= 60; ++change) {
        braid.Step(surface);
        const bool leadEnd = change % 12 == 0; // Plain Bob Minor: twelve changes a lead
        EXPECT_EQ(braid.LeadEndsHere(), leadEnd) << change;
        // The change's rows: 56 and 57 in its colours, 58 the rule at a lead end.
        for (int x = 0; x < 18; ++x) {
            const std::uint32_t band = braid.Table()[x / 3].colour;
            EXPECT_EQ(surface.Pixel(x, 56), band) << change << "," << x;
            EXPECT_EQ(surface.Pixel(x, 58), leadEnd ? CBraid::kRuleColour : band)
                << change << "," << x;
        }
    }
}

TEST_F(BraidFollow, theRuleSpansTheOddColumnAndLeavesTheMargins) {
    CBraid braid;
    ASSERT_TRUE(braid.SetMethod("None", 100, 40));
    ASSERT_TRUE(braid.RebuildFromFile(kData + "/braid/odd-plain-hunt.zelq", braid.Bells()));
    ASSERT_EQ(braid.Bells(), 7);
    braid.SetRuleOff(true);
    CDrawingSurface surface(100, 40);
    for (int change = 0; change < 100; ++change) {
        braid.Step(surface);
        if (braid.LeadEndsHere())
            break;
    }
    ASSERT_TRUE(braid.LeadEndsHere());
    // Eight columns of 12 pixels, centred: two pixels of margin on either side.
    ASSERT_EQ(braid.Left(), 2);
    for (int x = 2; x < 98; ++x)
        EXPECT_EQ(surface.Pixel(x, 38), CBraid::kRuleColour) << x;
    for (int x : {0, 1, 98, 99})
        EXPECT_EQ(surface.Pixel(x, 38), braid.MarginColour()) << x;
}

TEST_F(BraidFollow, withoutRuleOffNoRowIsRuled) {
    CBraid braid;
    LoadPlainBobMinor(braid);
    CDrawingSurface surface(18, 60);
    for (int change = 1; change <= 12; ++change)
        braid.Step(surface);
    ASSERT_TRUE(braid.LeadEndsHere());
    EXPECT_EQ(surface.Pixel(0, 58), braid.Table()[0].colour);
}

} // namespace

// The workbench's logic without windows: a run with the loader's fallback and the place where
// scanning stopped, the first lead and its flags, the plain course and its picture.

#include "tools/zelq-test/core/MethodBench.h"

#include "res/Messages.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zelqtest;

namespace {

const std::string kPlainBob = "@(\"Plain Bob\", 4, ~, 2)\n"
                              "\\( !(1, n/2-1, 1, 'x1[n]') 'x' )\n"
                              "'1[n]'\n"
                              "/\n"
                              "'12'\n"
                              ".\n";

class MethodBenchTest : public ::testing::Test {
protected:
    // The settings of a first start: the spectrum's defaults, the treble highlighted.
    void SetUp() override {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        ASSERT_TRUE(ApplyDefaults(config));
        config.Entry("Show Treble").SetNumber(1);
        config.Entry("Beep").SetNumber(0);
    }
    TempConfigDir m_config;
};

struct RunCase {
    const char* name;
    std::string text;
    int stage;
    bool ok;
    int rung;             // the stage that rings, or the last one the loader tried
    const char* notation; // when ok
    int error;            // when not ok
    int offset;           // byte offset of the mark; −1 when ok
};

const RunCase kRunCases[] = {
    {"rings as asked", kPlainBob, 6, true, 6, "x16x16x16x16x16x12", 0, -1},
    {"header refuses: one lower", "@(\"Even\", 4, ~, 2) 'x' .", 7, true, 6, "x", 0, -1},
    {"header refuses two lower: by its step", "@(\"Fours\", 6, ~, 4) 'x' .", 9, true, 6, "x", 0,
     -1},
    {"below the minimum", "@(\"High\", 10, ~, 1) 'x' .", 8, false, 7, "", 9, -1},
    // A failing method is tried on the lower stages too; the last run's error is shown.
    {"unknown command at its character", "@(\"Broken\", 2, ~, 1) 'x16' Q .", 6, false, 5, "", 11,
     27},
    {"unknown command after blank lines", "@(\"B\",2,~,1)\n\n  'x'\n  ]\n.", 6, false, 5, "", 11,
     22},
    {"no header: the minimum is unknown", "'x16' .", 6, false, 0, "", 10, 0},
    {"runaway stopped by the interpreter", "@(\"R\", 2, ~, 1) !(1, 2147483647, 1, 'x') .", 6, false,
     5, "", 13, -1},
    {"no end command", "@(\"E\", 2, ~, 1) 'x16'", 6, false, 5, "", 1, 21},
};

class RunTest : public MethodBenchTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, givesNotationOrErrorWithItsPlace) {
    const RunCase& c = GetParam();
    CMethodBench bench;
    const MethodResult r = bench.Run(c.text, c.stage);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.requested, c.stage);
    EXPECT_EQ(r.stage, c.rung);
    if (c.ok) {
        EXPECT_EQ(r.notation, c.notation);
        EXPECT_EQ(r.errorOffset, -1);
        return;
    }
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.message, res::ZelqMessage(c.error));
    if (c.offset >= 0) {
        EXPECT_EQ(r.errorOffset, c.offset) << "at '" << c.text.substr(r.errorOffset, 1) << "'";
    }
    EXPECT_GE(r.errorOffset, 0);
    EXPECT_LE(r.errorOffset, static_cast<int>(c.text.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunTest, ::testing::ValuesIn(kRunCases), [](const auto& test) {
    std::string name = test.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST_F(MethodBenchTest, firstLead_plainBobMinor_rowsLeadHeadAndCourse) {
    CMethodBench bench;
    ASSERT_TRUE(bench.Run(kPlainBob, 6).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    EXPECT_EQ(lead.rounds, "123456");
    ASSERT_EQ(lead.changes.size(), 12u);
    EXPECT_EQ(lead.changes[0].notation, "x");
    EXPECT_EQ(lead.changes[0].row, "214365");
    EXPECT_EQ(lead.changes[1].notation, "16");
    EXPECT_EQ(lead.changes[1].row, "241635");
    EXPECT_EQ(lead.changes[11].notation, "12");
    EXPECT_EQ(lead.leadHead, "135264");
    EXPECT_EQ(lead.leads, 5);
    EXPECT_EQ(lead.courseLength, 60);
    EXPECT_TRUE(lead.comesRound);
    for (const ChangeRow& change : lead.changes)
        EXPECT_FALSE(change.placeAboveStage || change.unringable) << change.notation;
    // Walking again starts from rounds again.
    EXPECT_EQ(bench.WalkFirstLead().leadHead, "135264");
}

TEST_F(MethodBenchTest, firstLead_flagsChangesThatCannotBeRung) {
    CMethodBench bench;
    // 18 names a place six bells do not have; 13 (written 136) leaves bell 2 lying still.
    ASSERT_TRUE(bench.Run("@(\"Odd\", 2, ~, 1) 'x18x13x' .", 6).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    ASSERT_EQ(lead.changes.size(), 5u);
    EXPECT_EQ(lead.changes[1].notation, "18");
    EXPECT_TRUE(lead.changes[1].placeAboveStage);
    EXPECT_EQ(lead.changes[3].notation, "136");
    EXPECT_TRUE(lead.changes[3].unringable);
    EXPECT_FALSE(lead.changes[0].placeAboveStage || lead.changes[0].unringable);
}

TEST_F(MethodBenchTest, firstLead_longLeadIsRungWholeAndListedInPart) {
    CMethodBench bench;
    ASSERT_TRUE(bench.Run("@(\"Long\", 2, ~, 1) !(1, 6001, 1, 'x') .", 6).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    EXPECT_EQ(lead.leadLength, 6001);
    EXPECT_EQ(lead.changes.size(), static_cast<std::size_t>(kMaxListedChanges));
    EXPECT_EQ(lead.leadHead, "214365"); // an odd number of crosses
    EXPECT_EQ(lead.leads, 2);
    EXPECT_EQ(lead.courseLength, 12002);
}

TEST_F(MethodBenchTest, firstLead_runawayLeadIsListedInPartAndNotRung) {
    CMethodBench bench;
    ASSERT_TRUE(bench.Run("@(\"Runaway\", 2, ~, 1) !(1, 60001, 1, 'x') .", 6).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    EXPECT_TRUE(lead.tooLong);
    EXPECT_EQ(lead.leadLength, 60001);
    EXPECT_EQ(lead.changes.size(), static_cast<std::size_t>(kMaxListedChanges));
    EXPECT_EQ(lead.changes.back().row, "123456"); // an even number of crosses so far
    EXPECT_TRUE(lead.leadHead.empty());
    EXPECT_FALSE(lead.comesRound);
    EXPECT_EQ(bench.DrawCourse(4).changes, 0);
    EXPECT_EQ(bench.TableRow("@(\"Runaway\", 2, ~, 1) !(1, 60001, 1, 'x') .", 6).leadLength, 60001);
}

TEST_F(MethodBenchTest, firstLead_aboveThirtyThreeBellsRowsAreNumbers) {
    CMethodBench bench;
    ASSERT_TRUE(bench.Run(kPlainBob, 34).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    EXPECT_EQ(lead.rounds.substr(0, 12), "1 2 3 4 5 6 ");
    EXPECT_EQ(lead.changes.size(), 68u);
    EXPECT_EQ(lead.changes[1].notation, "{1}{34}");
    EXPECT_EQ(lead.changes[0].row.substr(0, 8), "2 1 4 3 ");
    EXPECT_EQ(lead.leads, 33);
}

TEST_F(MethodBenchTest, failedRun_walksAndDrawsNothing) {
    CMethodBench bench;
    ASSERT_TRUE(bench.Run(kPlainBob, 6).ok);
    ASSERT_FALSE(bench.Run("nothing", 6).ok);
    EXPECT_TRUE(bench.WalkFirstLead().changes.empty());
    EXPECT_EQ(bench.DrawCourse(4).changes, 0);
}

TEST_F(MethodBenchTest, tableRow_isTheStageAsked_withoutFallback) {
    CMethodBench bench;
    const StageRow refused = bench.TableRow("@(\"Even\", 4, ~, 2) 'x' .", 5);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.error, 9);
    const StageRow accepted = bench.TableRow(kPlainBob, 8);
    EXPECT_TRUE(accepted.accepted);
    EXPECT_EQ(accepted.leadLength, 16);
    EXPECT_EQ(accepted.leadHead, "13527486");
    EXPECT_EQ(accepted.courseLength, 7 * 16);
}

// The picture is the braid model's: each change's bands in the colours the braid gives its
// bells, and the treble's band crossed by the dark highlight line.
TEST_F(MethodBenchTest, coursePicture_isTheBraidsWithTheTrebleMarked) {
    constexpr int kZoom = 6;
    CMethodBench bench;
    ASSERT_TRUE(bench.Run(kPlainBob, 6).ok);
    const LeadWalk lead = bench.WalkFirstLead();
    const CoursePicture picture = bench.DrawCourse(kZoom);
    ASSERT_EQ(picture.changes, 60);
    EXPECT_EQ(picture.surface.Width(), 6 * kZoom);
    EXPECT_EQ(picture.surface.Height(), 60 * kZoom + 1);

    CBraid reference; // the colours Vantrel gives these bells under these settings
    ASSERT_TRUE(reference.RebuildFromText(kPlainBob, 6));
    std::set<std::uint32_t> colours; // the bells are told apart by their colours
    for (const BellColour& entry : reference.Table())
        colours.insert(entry.colour);
    EXPECT_EQ(colours.size(), 6u);
    const std::uint32_t trebleLine =
        reference.Table()[0].colour == kDarkLine ? kLightLine : kDarkLine;
    for (int change : {0, 1, 11}) {
        const std::string& row = lead.changes[change].row; // "214365", "241635", …
        const int y = change * kZoom + kZoom / 2;
        for (int k = 0; k < 6; ++k) {
            const int bell = row[k] - '1';
            const std::uint32_t edge = picture.surface.Pixel(k * kZoom, y);
            EXPECT_EQ(edge, reference.Table()[bell].colour) << "change " << change << " at " << k;
            const std::uint32_t middle = picture.surface.Pixel(k * kZoom + kZoom / 2, y);
            EXPECT_EQ(middle, bell == 0 ? trebleLine : reference.Table()[bell].colour)
                << "change " << change << " at " << k;
        }
    }
}

// --- Pure helpers ---

struct ChangeCase {
    std::vector<int> places;
    int stage;
    bool above;
    bool unringable;
};

TEST(CheckChange, table) {
    const ChangeCase cases[] = {
        {{0}, 6, false, false},         // a cross on an even stage
        {{0}, 5, false, true},          // on an odd stage one bell lies still unnamed
        {{}, 6, false, false},          // an empty change rings as a cross
        {{1, 6}, 6, false, false},      //
        {{1, 4}, 6, false, false},      // 2 3 and 5 6 change
        {{1, 3, 6}, 6, false, true},    // bell in 2 cannot change with anybody
        {{3}, 5, false, false},         // 1 2 and 4 5 change
        {{1, 8}, 6, true, true},        // 8 is not there, and then 2 to 6 is odd
        {{1, 2, 7, 8}, 6, true, false}, // 3 to 6 change in pairs; 7 and 8 are not there
        {{4, 1}, 6, false, true},       // places must rise
        {{1, 1, 2}, 4, false, true},    // a place named twice
        {{1, 2, 3, 4, 5}, 5, false, false},
    };
    for (const ChangeCase& c : cases) {
        bool above = false, unringable = false;
        CheckChange(c.places, c.stage, above, unringable);
        std::string name;
        for (int p : c.places)
            name += std::to_string(p) + ",";
        EXPECT_EQ(above, c.above) << name << " on " << c.stage;
        EXPECT_EQ(unringable, c.unringable) << name << " on " << c.stage;
    }
}

TEST(SplitChanges, asTheBraidWalksThem) {
    using V = std::vector<std::vector<int>>;
    EXPECT_EQ(SplitChanges({-2}), (V{{}}));
    EXPECT_EQ(SplitChanges({0, -1, -2}), (V{{0}}));
    EXPECT_EQ(SplitChanges({1, 2, -2}), (V{{1, 2}}));
    EXPECT_EQ(SplitChanges({1, 2, -1, -2}), (V{{1, 2}}));
    EXPECT_EQ(SplitChanges({0, -1, 1, 4, -1, 0, -1, 1, 4, -2}), (V{{0}, {1, 4}, {0}, {1, 4}}));
    EXPECT_EQ(SplitChanges({0, -1, -1, -2}), (V{{0}, {}})); // a stray "}" rings a full cross
    EXPECT_EQ(ChangeNotation({1, 36}, "1234567890ETABCDFGHJKLMNPQRSUVWYZ"), "{1}{36}");
    EXPECT_EQ(ChangeNotation({3, 11}, "1234567890ETABCDFGHJKLMNPQRSUVWYZ"), "3E");
}

TEST(SourceOffset, mapsTheStrippedTextBack) {
    EXPECT_EQ(SourceOffset("@ (x", 2), 3);
    EXPECT_EQ(SourceOffset("ab", 0), 0);
    EXPECT_EQ(SourceOffset("  \r\n\tab", 1), 6);
    EXPECT_EQ(SourceOffset("ab  ", 2), 4); // past the stripped text: the end
    EXPECT_EQ(SourceOffset("", 5), 0);
}

TEST(PermutationOrder, isTheLcmOfTheCycles) {
    EXPECT_EQ(PermutationOrder({0, 1, 2}), 1);
    EXPECT_EQ(PermutationOrder({0, 2, 4, 1, 5, 3}), 5); // 135264
    EXPECT_EQ(PermutationOrder({1, 0, 3, 4, 2}), 6);    // a 2-cycle and a 3-cycle
    EXPECT_EQ(PermutationOrder({}), 1);
}

} // namespace

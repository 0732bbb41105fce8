/*
 * Tests the walker that steps a braid through its change list, swapping bells, counting leads and
 * rows, and beeping at rounds. BraidWalk sets the built-in "None" method on the fixture's store
 * and then swaps in a hand-made list with UseList, which also restarts the walker, so Start has to
 * come before any Step. In the lists, a place value stands in a change, -1 closes a change and -2
 * closes the list, as the worked cases show. Parameterised suites cover worked rows, the rounds
 * beep by stage and setting, and malformed lists the walker must survive.
 */
#include "tests/braid/BraidFixture.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

class BraidWalk : public BraidFixture {
protected:
    // A braid of `stage` bells at zoom 12 on the built-in method, with `list` in its place.
    void Start(int stage, const std::vector<int>& list) {
        // The width is stage × 12 so that, at the fixture's zoom of 12, the model holds exactly
        // `stage` bells; the next assertion checks that it does.
        ASSERT_TRUE(m_braid.SetMethod("None", stage * 12, 50));
        ASSERT_EQ(m_braid.Notation().m_nStage, stage);
        UseList(m_braid, list);
    }

    CBraid m_braid;
    CDrawingSurface m_surface{200, 50};
};

struct WalkCase {
    const char* what;
    int stage;
    std::vector<int> list;
    // Compared in order, one string per Step, so a list shorter than the rows is walked again from
    // its start.
    std::vector<std::string> rows; // the row after each step
};
class WorkedWalk : public BraidWalk, public testing::WithParamInterface<WalkCase> {};

TEST_P(WorkedWalk, swapsAsTheChangeSays) {
    const WalkCase& c = GetParam();
    Start(c.stage, c.list);
    for (const std::string& expected : c.rows) {
        m_braid.Step(m_surface);
        EXPECT_EQ(Row(m_braid), expected);
    }
}

// Worked example, minimus_plain_hunt: from 1234 the cross gives 2143; 14 then keeps the ends and
// swaps the middle, giving 2413. With an empty list each step is a cross, so rows alternate with
// rounds; on five bells the fifth has no partner and stays.
INSTANTIATE_TEST_SUITE_P(
    SixBells, WorkedWalk,
    testing::ValuesIn(std::vector<WalkCase>{
        {"cross", 6, {0, -1, -2}, {"214365", "123456"}},
        {"places_1_and_6", 6, {1, 6, -1, -2}, {"132546", "123456"}},
        {"place_2_alone", 6, {2, -1, -2}, {"124365", "123456"}},
        {"none_alternates_with_rounds", 6, {-2}, {"214365", "123456", "214365"}},
        {"odd_stage_leaves_the_last_still", 5, {-2}, {"21435", "12345"}},
        {"minimus_plain_hunt",
         4,
         {0, -1, 1, 4, -2},
         {"2143", "2413", "4231", "4321", "3412", "3142", "1324", "1234"}},
        {"change_closed_by_end_of_list_only", 6, {3, 4, -2}, {"213465", "123456"}},
        {"empty_change_is_a_full_cross", 4, {0, -1, -1, -2}, {"2143", "1234"}},
    }),
    [](const testing::TestParamInfo<WalkCase>& test) { return std::string(test.param.what); });

// With "None", rounds come back every second row, so the lead counter runs 1, 2, 1, 2 and the row
// counter stays at 1.
TEST_F(BraidWalk, noneCountsLeadsOneTwoAndResetsAtRounds) {
    Start(6, {-2});
    std::vector<std::pair<int, int>> counters;
    for (int step = 0; step < 5; ++step) {
        m_braid.Step(m_surface);
        counters.emplace_back(m_braid.Notation().m_nLead, m_braid.Notation().m_nRow);
    }
    EXPECT_EQ(counters, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 1}, {2, 1}, {1, 1}}));
    EXPECT_TRUE(m_beeps.empty()); // a lead of 2 never reaches six bells
}

struct BeepCase {
    int stage;
    bool beepSetting;
    int beeps; // in six steps of "None"
};
class RoundsBeep : public BraidWalk, public testing::WithParamInterface<BeepCase> {};

// The model is built here rather than taken from the fixture so that it reads the "Beep" value
// just written. Every beep must be 1500 Hz for 40 ms.
TEST_P(RoundsBeep, soundsOnlyWhenTheLeadReachesTheStage) {
    const BeepCase c = GetParam();
    PutConfig("Beep", c.beepSetting ? "1" : "0");
    CBraid braid; // "Beep" is read from the store the model opened at construction
    ASSERT_TRUE(braid.SetMethod("None", c.stage * 12, 50));
    for (int step = 0; step < 6; ++step)
        braid.Step(m_surface);
    EXPECT_EQ(m_beeps.size(), static_cast<std::size_t>(c.beeps));
    for (auto beep : m_beeps)
        EXPECT_EQ(beep, (std::pair<int, int>{1500, 40}));
}

INSTANTIATE_TEST_SUITE_P(NoneMethod, RoundsBeep,
                         testing::ValuesIn(std::vector<BeepCase>{
                             {2, true, 2},
                             {3, true, 2},
                             {4, true, 0},
                             {2, false, 0},
                             {1, true, 6},    // every step is a lead at rounds
                             {0, true, 0}})); // narrower than a band: no bells, no beep

// The model reads "Beep" when it is constructed, while the value is 0. Writing 1 afterwards must
// not turn its beep on.
TEST_F(BraidWalk, beepSettingChangedLaterIsNotSeenByThisModel) {
    PutConfig("Beep", "0");
    CBraid braid;
    PutConfig("Beep", "1");
    ASSERT_TRUE(braid.SetMethod("None", 24, 50));
    for (int step = 0; step < 6; ++step)
        braid.Step(m_surface);
    EXPECT_TRUE(m_beeps.empty());
}

// The first three steps ring 12, x, 12. The fourth wraps the list on a row that is not rounds: the
// lead moves to 2 while the row count stays at 3, and the row count rises to 4 only on the next
// step.
TEST_F(BraidWalk, rowThatIsNotRoundsAtTheWrapKeepsTheCounters) {
    // Lead of three changes that does not come round: 12, x, 12, x … on four bells.
    Start(4, {1, 2, -1, 0, -1, 1, 2, -2});
    for (int step = 0; step < 3; ++step)
        m_braid.Step(m_surface);
    EXPECT_EQ(m_braid.Notation().m_nLead, 1);
    EXPECT_EQ(m_braid.Notation().m_nRow, 3);
    m_braid.Step(m_surface); // wraps on a row that is not rounds
    EXPECT_NE(Row(m_braid), "1234");
    EXPECT_EQ(m_braid.Notation().m_nLead, 2);
    EXPECT_EQ(m_braid.Notation().m_nRow, 3);
    m_braid.Step(m_surface);
    EXPECT_EQ(m_braid.Notation().m_nRow, 4);
}

// --- Lists the notation text can produce but the walker does not expect ---------------------

struct HostileCase {
    const char* what;
    std::vector<int> list;
};
class HostileList : public BraidWalk, public testing::WithParamInterface<HostileCase> {};

// Sorting the bells and comparing them with 0…stage-1 checks that the table is still a permutation
// after each of the 50 steps. A bell lost, duplicated or out of range would fail at that step and
// stage.
TEST_P(HostileList, neverLeavesTheTableAndKeepsEveryBellOnce) {
    for (int stage : {1, 2, 5, 6}) {
        Start(stage, GetParam().list);
        for (int step = 0; step < 50; ++step) {
            m_braid.Step(m_surface);
            std::vector<int> bells;
            for (const BellColour& entry : m_braid.Table())
                bells.push_back(entry.bell);
            std::sort(bells.begin(), bells.end());
            std::vector<int> home(stage);
            std::iota(home.begin(), home.end(), 0);
            ASSERT_EQ(bells, home) << "stage " << stage << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, HostileList,
                         testing::ValuesIn(std::vector<HostileCase>{
                             {"zero_inside_a_change", {1, 0, 3, -1, 0, 0, -1, -2}},
                             {"negative_places", {-5, 2, -1, -7, -2}},
                             {"places_above_the_stage", {99, -1, 2, 40, -1, -2}},
                             {"places_out_of_order", {5, 3, 1, -1, 6, 2, -1, -2}},
                             {"largest_places", {INT_MAX, -1, INT_MAX, INT_MAX, 1, -2}},
                             {"smallest_values", {INT_MIN, 1, INT_MIN, -2}},
                             {"no_end_marker", {1, 2, -1, 3}},
                             {"end_marker_in_the_middle", {-2, 1, -2, 2, -1}},
                         }),
                         [](const testing::TestParamInfo<HostileCase>& test) {
                             return std::string(test.param.what);
                         });

// The stage is raised past the table for one step only. If the step touched just the four real
// bells, restoring 4 shows a plain cross.
TEST_F(BraidWalk, stageBeyondTheTableIsNeverWalked) {
    Start(4, {0, -1, -2});
    m_braid.Notation().m_nStage = 1000; // as a misbehaving loader might leave it
    m_braid.Step(m_surface);
    m_braid.Notation().m_nStage = 4;
    EXPECT_EQ(Row(m_braid), "2143");
}

// After five steps the cursor points well past the one-entry list put in its place. Two more steps
// must bring it back to the list's start.
TEST_F(BraidWalk, listReplacedUnderTheCursorRestartsSafely) {
    Start(6, {1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, -2});
    for (int step = 0; step < 5; ++step)
        m_braid.Step(m_surface);
    m_braid.Notation().m_changes = {-2}; // shorter list, cursor left far beyond it
    m_braid.Notation().m_nEntries = 1;
    m_braid.Step(m_surface);
    m_braid.Step(m_surface);
    EXPECT_EQ(BraidWalkProbe::Cursor(m_braid), 0u);
}

// The rewrite changes the fourth entry from 4 to 2, so the next 14 becomes 12. Traced from 3412:
// 12 gives 3421, the cross gives 4312, and 12 again gives 4321.
TEST_F(BraidWalk, listRewrittenInPlaceMidLeadIsWalkedAsItNowStands) {
    // Minimus, x 14: walked into its third lead, by when the lead has been planned.
    Start(4, {0, -1, 1, 4, -2});
    for (const char* row : {"2143", "2413", "4231", "4321", "3412"}) {
        m_braid.Step(m_surface);
        ASSERT_EQ(Row(m_braid), row);
    }
    m_braid.Notation().m_changes[3] = 2; // x 12 now, in the same list
    std::vector<std::string> rows;
    for (int step = 0; step < 3; ++step) {
        m_braid.Step(m_surface);
        rows.push_back(Row(m_braid));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"3421", "4312", "4321"}));
}

// With no method set, Step must leave the surface alone. The pre-filled bottom row keeps its
// colour and the row above stays white.
TEST_F(BraidWalk, stepBeforeAnyRebuildDrawsNothing) {
    CBraid fresh;
    CDrawingSurface surface(20, 5);
    surface.FillSpan(0, 20, 4, 0x123456);
    fresh.Step(surface);
    EXPECT_EQ(surface.Pixel(0, 4), 0x123456u);
    EXPECT_EQ(surface.Pixel(0, 3), 0x00FFFFFFu);
}

} // namespace

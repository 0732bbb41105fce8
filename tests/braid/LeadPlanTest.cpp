// A lead plan must move a row exactly as walking the list would, and must never answer for a
// change whose values have been rewritten since it was made.

#include "braid/LeadPlan.h"
#include "braid/ChangeWalk.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Cursor = CPlaceNotation::Cursor;

// Pairs the row left after one walked change with the ChangeEnd reported by WalkOneChange, so a
// plan can be checked on both the moved row and where the walk stopped.
struct Walked {
    std::vector<int> row;
    braid::ChangeEnd end;
};

// The change at `cursor` walked from the list on a row in rounds.
Walked WalkFromList(const std::vector<int>& list, Cursor cursor, int stage) {
    // The row has `stage` bells and is filled 0, 1, 2 and so on in rounds; at stage 0 the row is
    // empty and nothing moves.
    Walked walked{std::vector<int>(static_cast<std::size_t>(stage)), {}};
    std::iota(walked.row.begin(), walked.row.end(), 0);
    // At or past the list's end, kEndOfList is passed as the place, so `list` is never read out of
    // range.
    const int place = cursor < list.size() ? list[cursor] : CPlaceNotation::kEndOfList;
    walked.end = braid::WalkOneChange(list, cursor, place, std::span<int>(walked.row));
    return walked;
}

// Every change the plan answers for, at every cursor, against the walk of the list as it is.
void ExpectPlanAgreesWithList(const CLeadPlan& plan, const std::vector<int>& list, int stage,
                              const std::string& what) {
    for (Cursor cursor = 0; cursor < list.size(); ++cursor) {
        // A null Find means the plan declines this cursor, which is always acceptable; only the
        // changes it does answer for must match the walk.
        const CLeadPlan::Change* change = plan.Find(list, cursor, list[cursor], stage);
        if (change == nullptr)
            continue;
        const Walked expected = WalkFromList(list, cursor, stage);
        std::vector<int> row(static_cast<std::size_t>(stage));
        std::iota(row.begin(), row.end(), 0);
        // Apply starts from the same rounds row as the walk, so the two rows can be compared bell
        // by bell.
        plan.Apply(*change, std::span<int>(row));
        EXPECT_EQ(row, expected.row) << what << ", cursor " << cursor;
        EXPECT_EQ(change->end.cursor, expected.end.cursor) << what << ", cursor " << cursor;
        EXPECT_EQ(change->end.place, expected.end.place) << what << ", cursor " << cursor;
    }
}

struct PlanCase {
    const char* what;
    std::vector<int> list;
};

class LeadPlanLists : public testing::TestWithParam<PlanCase> {};

TEST_P(LeadPlanLists, movesRowsAsTheListDoes) {
    const std::vector<int>& list = GetParam().list;
    // Stages 0 and 1 give an empty and a one-bell row; the Find at cursor 0 reads list[0], which
    // every case below has.
    for (int stage : {0, 1, 2, 5, 6, 8}) {
        CLeadPlan plan;
        plan.Make(list, stage);
        EXPECT_TRUE(plan.IsFor(list, stage));
        ASSERT_NE(plan.Find(list, 0, list[0], stage), nullptr) << "stage " << stage;
        // A plan made for one stage must refuse the next stage up, even on the list it was made
        // from.
        EXPECT_EQ(plan.Find(list, 0, list[0], stage + 1), nullptr) << "stage " << stage;
        ExpectPlanAgreesWithList(plan, list, stage, "stage " + std::to_string(stage));
    }
}

TEST_P(LeadPlanLists, neverAnswersForARewrittenValue) {
    const std::vector<int>& planned = GetParam().list;
    for (int stage : {5, 6}) {
        CLeadPlan plan;
        plan.Make(planned, stage);
        // The plan keeps the original list, but each query uses a copy with one value changed to
        // an edge value, including INT_MAX and negatives. For every k and value, the plan must
        // decline or agree with a walk of the changed list.
        for (std::size_t k = 0; k < planned.size(); ++k) {
            for (int value : {-2, -1, 0, 1, 2, 3, 7, INT_MAX}) {
                std::vector<int> list = planned;
                list[k] = value;
                ExpectPlanAgreesWithList(plan, list, stage,
                                         "stage " + std::to_string(stage) + ", value " +
                                             std::to_string(k) + " = " + std::to_string(value));
            }
        }
    }
}

// Each case's `what` becomes the test name, so it must hold only letters, digits and underscores,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Lists, LeadPlanLists,
    testing::ValuesIn(std::vector<PlanCase>{
        {"plain_bob_minor", {0, -1, 1, 6, -1, 0, -1, 1, 6, -1, 0, -1, 1, 6, -1,
                             0, -1, 1, 6, -1, 0, -1, 1, 6, -1, 0, -1, 1, 2, -2}},
        {"crosses_only", {-2}},
        {"empty_changes", {0, -1, -1, -1, -2}},
        {"zero_inside_a_change", {1, 0, 3, -1, 0, 0, -1, -2}},
        {"negative_places", {-5, 2, -1, -7, -2}},
        {"places_above_the_stage", {99, -1, 2, 40, -1, -2}},
        {"places_out_of_order", {5, 3, 1, -1, 6, 2, -1, -2}},
        {"largest_places", {INT_MAX, -1, INT_MAX, INT_MAX, 1, -2}},
        {"no_end_marker", {1, 2, -1, 3}},
        {"end_marker_in_the_middle", {-2, 1, -2, 2, -1}},
    }),
    [](const testing::TestParamInfo<PlanCase>& test) { return std::string(test.param.what); });

} // namespace

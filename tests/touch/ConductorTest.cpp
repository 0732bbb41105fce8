// What the conductor says and at which row: each call a whole pull before it takes effect, at a
// handstroke; "That's all" after the last call, before it takes effect; "Stand" as it ends.
#include "touch/Conductor.h"
#include "tests/touch/RungFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace touch {
namespace {

using testing::Rung;

TEST(Conductor, CallsEachBobAPullBeforeItsLeadEndThenThatsAllAndStand) {
    const auto rung = Rung("6 bells\nimport \"Plain Bob Minor\"\nprove 2(b, 3p, b)\n");
    ASSERT_TRUE(rung);
    const std::vector<SpokenCall> expected = {
        {"Bob", 9}, {"Bob", 57}, {"Bob", 69}, {"Bob", 117}, {"That's all", 118}, {"Stand", 120},
    };
    EXPECT_EQ(ConductorScript(*rung), expected);
}

struct Case {
    const char* name;
    const char* source;
};

class EveryScript : public ::testing::TestWithParam<Case> {};

// What holds for every touch: the words come in row order; a call's word is at a handstroke a
// whole pull (two or three rows) before the first row it changes; "That's all" comes once,
// after the last call's word and before that call takes effect; "Stand" is the last word, at
// the touch's last row; and every word is one a voice makes ready.
TEST_P(EveryScript, FallsWhereAConductorSaysIt) {
    const auto rung = Rung(GetParam().source);
    ASSERT_TRUE(rung);
    const std::vector<SpokenCall> script = ConductorScript(*rung);
    ASSERT_FALSE(script.empty());
    EXPECT_TRUE(std::is_sorted(script.begin(), script.end(),
                               [](const auto& a, const auto& b) { return a.row < b.row; }));
    const std::vector<std::string> words = ConductorWords();
    for (const SpokenCall& said : script)
        EXPECT_NE(std::find(words.begin(), words.end(), said.word), words.end()) << said.word;

    std::size_t callWords = 0;
    for (const SpokenCall& said : script) {
        if (said.word != kSayBob && said.word != kSaySingle)
            continue;
        const CallMark& call = rung->calls[callWords++];
        EXPECT_EQ(said.word, call.Word());
        EXPECT_EQ(said.row % 2, 1) << "a handstroke, row " << said.row;
        EXPECT_GE(call.firstRow - said.row, 2);
        EXPECT_LE(call.firstRow - said.row, 3);
    }
    EXPECT_EQ(callWords, rung->calls.size());

    EXPECT_EQ(script.back().word, kSayStand);
    EXPECT_EQ(script.back().row, rung->Changes());
    const auto all = std::count_if(script.begin(), script.end(),
                                   [](const SpokenCall& s) { return s.word == kSayThatsAll; });
    EXPECT_EQ(all, rung->calls.empty() ? 0 : 1);
    if (!rung->calls.empty()) {
        const auto thatsAll = std::find_if(script.begin(), script.end(), [](const SpokenCall& s) {
            return s.word == kSayThatsAll;
        });
        EXPECT_GT(thatsAll->row, rung->calls.back().calledAt);
        EXPECT_LT(thatsAll->row, rung->calls.back().firstRow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, EveryScript,
    ::testing::Values(Case{"bobs", "6 bells\nimport \"Plain Bob Minor\"\nprove 2(b, 3p, b)\n"},
                      Case{"singles", "6 bells\nimport \"Plain Bob Minor\"\nprove 2(3p, s)\n"},
                      Case{"grandsire", "5 bells\nimport \"Grandsire Doubles\"\nprove b\n"},
                      Case{"plain", "6 bells\nimport \"Plain Bob Minor\"\nprove 5p\n"}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(Conductor, APlainCourseIsOnlyStood) {
    const auto rung = Rung("6 bells\nimport \"Plain Bob Minor\"\nprove 5p\n");
    ASSERT_TRUE(rung);
    const std::vector<SpokenCall> expected = {{"Stand", 60}};
    EXPECT_EQ(ConductorScript(*rung), expected);
}

} // namespace
} // namespace touch

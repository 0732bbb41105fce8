#include "practice/Calling.h"
#include "practice/Engine.h"
#include "tests/practice/PracticeFixture.h"
#include "tests/touch/RungFixture.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

using testing::MinorSetup;
using testing::Ring;

// Rings on the rhythm until row `row` of the practice is the next to strike.
void RingTo(CPracticeEngine& engine, std::int64_t row) {
    while (engine.RowNow() < row)
        Ring(engine, 1, [](int) { return 0.0; });
}

// A bob pressed at the 30th row from Go is said at the handstroke a whole pull before its lead
// end (row 36), and only once; pressed again before then, it is not said at all. Pressed in
// the very pull it is called at, it is said at once; pressed after that, it is the next lead
// end's (row 48), said at row 45.
TEST(PracticeCalling, aKeyboardCallIsSaidAWholePullBeforeItsLeadEnd) {
    const struct {
        std::int64_t pressedAt; // rows from Go
        int presses;
        std::int64_t saidAt; // rows from Go; 0: never
    } cases[] = {{30, 1, 33}, {30, 2, 0}, {31, 1, 33}, {32, 1, 33}, {33, 1, 33}, {34, 1, 45}};
    for (const auto& c : cases) {
        CPracticeEngine engine(MinorSetup({5}));
        engine.Go(0);
        RingTo(engine, 2);
        const std::int64_t go = engine.Rows().GoRow();
        RingTo(engine, go + c.pressedAt);
        ASSERT_EQ(engine.RowNow(), go + c.pressedAt);
        CCalling calling;
        for (int p = 0; p < c.presses; ++p) {
            // Pressed before the next blow: the row being rung is the one asked for.
            const CallAnswer answer = engine.Call('-', engine.CursorMs() - 1);
            if (answer == CallAnswer::Set)
                calling.KeyboardCall(*engine.Rows().PendingCall());
            else
                calling.KeyboardCallCancelled();
        }
        std::vector<touch::SpokenCall> said;
        for (std::int64_t row = go + c.pressedAt; row <= go + 50; ++row)
            for (touch::SpokenCall& word : calling.Due(row))
                said.push_back(std::move(word));
        if (c.saidAt == 0) {
            EXPECT_TRUE(said.empty()) << c.pressedAt;
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << c.pressedAt;
        EXPECT_EQ(said[0], (touch::SpokenCall{"Bob", go + c.saidAt})) << c.pressedAt;
    }
}

// A touch's own words follow its rows from Go; words pressed now are said in order with them.
TEST(PracticeCalling, aTouchsWordsFollowItsRowsFromGo) {
    const std::optional<touch::RungTouch> rung = touch::testing::Rung(testing::kBobMinor120);
    ASSERT_TRUE(rung);
    CCalling calling;
    calling.TouchFrom(*rung, 4);
    calling.SayAt(touch::kSayThatsAll, 13);
    EXPECT_TRUE(calling.Due(12).empty()); // the first bob's word is at the touch's row 9
    const std::vector<touch::SpokenCall> first = calling.Due(13);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], (touch::SpokenCall{"Bob", 13}));
    EXPECT_EQ(first[1], (touch::SpokenCall{"That's all", 13}));
    std::vector<touch::SpokenCall> rest = calling.Due(1000);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), (touch::SpokenCall{"Stand", 124}));
    EXPECT_TRUE(calling.Due(1000).empty()); // each said once
}

} // namespace
} // namespace practice

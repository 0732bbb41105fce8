// A touch rung once and kept: its rows, where its calls fall and when they are called.
#include "touch/RungTouch.h"
#include "tests/touch/RungFixture.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

using testing::Rung;

// The touch 2(b, 3p, b) puts bobs on leads 1, 5, 6 and 10 of Plain Bob Minor's twelve-row leads,
// so the four calls change rows 12, 60, 72 and 120, and the last of them brings rounds.
TEST(RungTouch, KeepsEveryRowAndWhereEachCallFalls) {
    const auto rung = Rung("6 bells\nimport \"Plain Bob Minor\"\nprove 2(b, 3p, b)\n");
    ASSERT_TRUE(rung);
    EXPECT_EQ(rung->Changes(), 120);
    EXPECT_TRUE(rung->proof.True() && rung->proof.round);
    EXPECT_EQ(RowText(rung->RowAt(0)), "123456");
    EXPECT_EQ(RowText(rung->RowAt(12)), "123564"); // a bobbed lead head
    EXPECT_EQ(RowText(rung->RowAt(120)), "123456");
    ASSERT_EQ(rung->calls.size(), 4u);
    const std::int64_t leadEnds[] = {12, 60, 72, 120};
    for (std::size_t i = 0; i < 4; ++i) {
        const CallMark& call = rung->calls[i];
        EXPECT_EQ(call.firstRow, leadEnds[i]);
        EXPECT_EQ(call.lastRow, leadEnds[i]);
        EXPECT_EQ(call.calledAt, leadEnds[i] - 3) << "the handstroke a whole pull before";
        EXPECT_EQ(call.Tag(), "\u2013");
        EXPECT_EQ(call.Word(), "Bob");
    }
    // CallChanging answers only for a row a call changes, so row 11 has none. NextCallAfter looks
    // strictly past the row it is given: from 12 it skips the first bob, and past row 120 nothing
    // is left.
    EXPECT_EQ(rung->CallChanging(12), &rung->calls[0]);
    EXPECT_EQ(rung->CallChanging(11), nullptr);
    EXPECT_EQ(rung->NextCallAfter(11), &rung->calls[0]);
    EXPECT_EQ(rung->NextCallAfter(12), &rung->calls[1]);
    EXPECT_EQ(rung->NextCallAfter(120), nullptr);
}

TEST(RungTouch, CallsOfMoreThanOneChangeAndCallingPositions) {
    // Grandsire's calls change the lead's last two rows; a course's calls carry their position.
    const auto grandsire = Rung("5 bells\nimport \"Grandsire Doubles\"\nprove b\n");
    ASSERT_TRUE(grandsire);
    ASSERT_EQ(grandsire->calls.size(), 1u);
    // A Grandsire Doubles lead is ten rows and its bob changes rows 9 and 10. Being called at 7 is
    // two rows, one pull, before row 9, and still on an odd row.
    EXPECT_EQ(grandsire->calls[0].lastRow, 10);
    EXPECT_EQ(grandsire->calls[0].firstRow, 9);
    EXPECT_EQ(grandsire->calls[0].calledAt, 7);

    const auto single = Rung("6 bells\nimport \"Plain Bob Minor\"\nprove sH\n");
    ASSERT_TRUE(single);
    ASSERT_FALSE(single->calls.empty());
    // The tag carries the calling position after the call's letter, while the spoken word does
    // not.
    EXPECT_EQ(single->calls.back().Tag(), "s H");
    EXPECT_EQ(single->calls.back().Word(), "Single");
}

// Ten plain leads come round at row 60 and repeat it; the rows are still all rung and kept, and
// only the proof says false.
TEST(RungTouch, FalseTouchStillRings) {
    const auto rung = Rung("6 bells\nimport \"Plain Bob Minor\"\nprove 10p\n");
    ASSERT_TRUE(rung);
    EXPECT_EQ(rung->Changes(), 120);
    EXPECT_FALSE(rung->proof.True());
}

} // namespace
} // namespace touch

#include "braid/follow/RowHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records a change of `bells` drawn `rows` high in bands `band` wide; the surface's scroll
// count moves on by `rows`.
void Draw(CRowHistory& history, std::int64_t& scrolled, int rows, int band,
          const std::vector<int>& bells) {
    scrolled += rows;
    history.NewChange(scrolled, rows, band) = bells;
}

TEST(RowHistory, eachPixelRowNamesTheChangeDrawnThere) {
    CRowHistory history;
    history.SetDepth(100);
    std::int64_t scrolled = 0;
    Draw(history, scrolled, 3, 10, {0, 1, 2});
    Draw(history, scrolled, 3, 10, {1, 0, 2});
    // Rows 1 to 3 above the bottom hold the newest change, 4 to 6 the one before; the bottom
    // row repeats the newest.
    for (int above : {0, 1, 2, 3})
        EXPECT_EQ(history.BellAt(scrolled, above, 0), 1) << above;
    for (int above : {4, 5, 6})
        EXPECT_EQ(history.BellAt(scrolled, above, 0), 0) << above;
    EXPECT_EQ(history.BellAt(scrolled, 7, 0), CRowHistory::kNone); // above the first change
    // Across the row: band by band, and nothing past the bands.
    EXPECT_EQ(history.BellAt(scrolled, 5, 19), 1);
    EXPECT_EQ(history.BellAt(scrolled, 5, 20), 2);
    EXPECT_EQ(history.BellAt(scrolled, 5, 30), CRowHistory::kNone);
    EXPECT_EQ(history.BellAt(scrolled, 5, -1), CRowHistory::kNone);
}

TEST(RowHistory, aRowThatScrolledUpStillNamesItsBell) {
    CRowHistory history;
    history.SetDepth(50);
    std::int64_t scrolled = 0;
    Draw(history, scrolled, 4, 5, {3, 7});
    const std::int64_t then = scrolled;
    for (int k = 0; k < 10; ++k)
        Draw(history, scrolled, 4, 5, {7, 3});
    // The row 2 above the bottom then is 42 above it now.
    EXPECT_EQ(history.BellAt(then, 2, 0), 3);
    EXPECT_EQ(history.BellAt(scrolled, 2 + (scrolled - then), 0), 3);
}

TEST(RowHistory, keepsItsDepthAndNoMore) {
    CRowHistory history;
    history.SetDepth(20);
    std::int64_t scrolled = 0;
    for (int k = 0; k < 100; ++k)
        Draw(history, scrolled, 2, 1, {k});
    EXPECT_EQ(history.BellAt(scrolled, 20, 0), 90); // 20 rows up: ten changes back
    EXPECT_LE(history.Changes(), 12u);
    EXPECT_GE(history.Changes(), 10u);
}

TEST(RowHistory, aCountThatWentBackForgetsTheOldRows) {
    CRowHistory history;
    history.SetDepth(100);
    std::int64_t scrolled = 0;
    for (int k = 0; k < 5; ++k)
        Draw(history, scrolled, 2, 1, {9});
    scrolled = 0; // a new surface
    Draw(history, scrolled, 2, 1, {4});
    EXPECT_EQ(history.Changes(), 1u);
    EXPECT_EQ(history.BellAt(scrolled, 1, 0), 4);
    EXPECT_EQ(history.BellAt(scrolled, 3, 0), CRowHistory::kNone);
}

TEST(RowHistory, zoomChangesKeepEachChangesOwnBands) {
    CRowHistory history;
    history.SetDepth(100);
    std::int64_t scrolled = 0;
    Draw(history, scrolled, 12, 12, {0, 1, 2, 3});
    Draw(history, scrolled, 5, 5, {3, 2, 1, 0});
    EXPECT_EQ(history.BellAt(scrolled, 3, 12), 1);  // 5 wide: x 12 lies in the third band
    EXPECT_EQ(history.BellAt(scrolled, 10, 12), 1); // 12 wide: the second band
    EXPECT_EQ(history.BellAt(scrolled, 3, 16), 0);
    EXPECT_EQ(history.BellAt(scrolled, 10, 40), 3);
}

} // namespace

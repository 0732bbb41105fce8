// The braid ringing a kept touch: its rows in order, the rounds beep at its end and a fresh
// start, the outlines on the bells a call moves, the margin its tags keep at every zoom, and
// both rows of a repeat outlined and tagged.
#include "braid/TagFont.h"
#include "braid/headless/TouchImport.h"
#include "tests/braid/BraidFixture.h"

#include <bit>
#include <fstream>

namespace {

const std::string kTouches = std::string(VANTREL_SOURCE_DIR) + "/touches/";
constexpr int kZoom = 12;

class BraidTouch : public BraidFixture {
protected:
    // The braid ringing the touch in `file`, drawn on a surface 200 pixels wide.
    void Ring(const std::string& file) {
        std::string error;
        m_touch = headless::RingTouchFile(file, headless::MethodImporter(), error);
        ASSERT_NE(m_touch, nullptr) << error;
        m_braid.SetTouch(m_touch);
        ASSERT_TRUE(m_braid.RebuildForTouch());
        m_braid.SetDrawingSize(kZoom, 200, m_surface.Height());
    }
    // Steps until touch row `row` is drawn.
    void StepTo(std::int64_t row) {
        for (int guard = 0; m_braid.TouchRow() != row && guard < 10000; ++guard)
            m_braid.Step(m_surface);
        ASSERT_EQ(m_braid.TouchRow(), row);
    }
    // Pass `pass` of the row drawn `back` rows before the last, as the scrolls have left it.
    std::uint32_t At(int x, int pass, int back = 0) const {
        const int zoom = m_braid.Zoom();
        return m_surface.Pixel(x, m_surface.Height() - 2 - (zoom - 1 - pass) - back * zoom);
    }
    // Pixels of `colour` right of the bands in the passes of the row drawn last.
    int MarginInk(std::uint32_t colour) const {
        const int bandsEnd = m_braid.Left() + 6 * m_braid.Zoom();
        int ink = 0;
        for (int pass = 0; pass < m_braid.Zoom(); ++pass)
            for (int x = bandsEnd; x < m_surface.Width(); ++x)
                ink += At(x, pass) == colour;
        return ink;
    }

    CBraid m_braid;
    CDrawingSurface m_surface{200, 400};
    std::shared_ptr<const braid::TouchOnBraid> m_touch;
};

TEST_F(BraidTouch, RingsTheKeptRowsAndStartsAgainAfterTheRoundsBeep) {
    Ring(kTouches + "plain-bob-minor-120.touch");
    const touch::RungTouch& rung = *m_touch->rung;
    for (std::int64_t row = 1; row <= rung.Changes(); ++row) {
        m_braid.Step(m_surface);
        ASSERT_EQ(m_braid.TouchRow(), row);
        for (int k = 0; k < rung.stage; ++k)
            ASSERT_EQ(m_braid.Table()[k].bell, rung.RowAt(row)[k]) << "row " << row;
        ASSERT_EQ(m_braid.Notation().m_nLead, (row - 1) / 12 + 1);
        ASSERT_EQ(m_beeps.size(), row == rung.Changes() ? 1u : 0u) << "row " << row;
    }
    EXPECT_TRUE(m_braid.IsRounds());
    EXPECT_EQ(m_beeps.front().first, CBraid::kRoundsBeepHz);
    m_braid.Step(m_surface);
    EXPECT_EQ(m_braid.TouchRow(), 1);
    EXPECT_EQ(m_braid.Notation().m_nLead, 1);
}

TEST_F(BraidTouch, OutlinesTheBandsOfTheBellsACallMoves) {
    Ring(kTouches + "plain-bob-minor-120.touch");
    const touch::CallMark& bob = m_touch->rung->calls.front();
    // A bob of Plain Bob makes 4ths instead of 2nds: the bells in 2nds, 3rds and 4ths move.
    EXPECT_EQ(std::popcount(m_touch->moved.front()), 3);
    StepTo(bob.firstRow);
    for (int k = 0; k < 6; ++k) {
        const bool moved = m_touch->Moves(bob, m_braid.Table()[k].bell);
        EXPECT_EQ(moved, k >= 1 && k <= 3) << "place " << k + 1;
        const int x = m_braid.Left() + k * kZoom; // the bands stand centred
        EXPECT_EQ(At(x + 5, 0) == CBraid::kCallColour, moved) << "place " << k + 1;
        EXPECT_EQ(At(x, 5) == CBraid::kCallColour, moved) << "place " << k + 1;
        EXPECT_NE(At(x + 5, 5), CBraid::kCallColour);
    }
    // The lead end the bob ends is ruled across in the call colour.
    StepTo(bob.lastRow);
    EXPECT_EQ(At(m_braid.Left(), kZoom - 1), CBraid::kCallColour);
}

// Rounds, then 124365, 214356 and 124365 again: row 3 repeats row 1. Both are outlined across
// the bands, and each is tagged with the other's number.
TEST_F(BraidTouch, OutlinesAndTagsBothRowsOfARepeat) {
    const std::string file = testing::TempDir() + "false.touch";
    std::ofstream(file) << "6 bells\nimport \"Plain Bob\"\nprove +12.34.34, p\n";
    Ring(file);
    ASSERT_TRUE(m_touch->rung->proof.repeat.has_value());
    ASSERT_EQ(m_touch->rung->proof.repeat->row, 3);
    ASSERT_EQ(m_touch->rung->proof.repeat->first, 1);
    EXPECT_EQ(m_touch->RepeatTag(3), "= row 1");
    EXPECT_EQ(m_touch->RepeatTag(1), "= row 3");
    EXPECT_EQ(m_touch->RepeatTag(2), "");
    EXPECT_EQ(m_touch->tagWidth, braid::TagWidth("= row 1", 1));

    const int left = m_braid.Left(), right = left + 6 * kZoom - 1;
    const auto outlined = [&](int back) {
        const int mark = CBraid::MarkWidth(kZoom);
        bool all = true;
        for (int x = left; x <= right; ++x) // top and bottom across the row
            all = all && At(x, 0, back) == CBraid::kRepeatColour &&
                  At(x, kZoom - 1, back) == CBraid::kRepeatColour;
        for (int pass = 0; pass < kZoom; ++pass) // both ends, and nothing between
            all = all && At(left + mark - 1, pass, back) == CBraid::kRepeatColour &&
                  At(right - mark + 1, pass, back) == CBraid::kRepeatColour;
        return all && At(left + kZoom / 2, kZoom / 2, back) != CBraid::kRepeatColour;
    };
    StepTo(1);
    EXPECT_TRUE(outlined(0));
    EXPECT_GT(MarginInk(CBraid::kRepeatColour), 20);
    StepTo(2);
    EXPECT_FALSE(outlined(0));
    StepTo(3);
    EXPECT_TRUE(outlined(0));
    EXPECT_GT(MarginInk(CBraid::kRepeatColour), 20);
    StepTo(4);
    EXPECT_FALSE(outlined(0));
    EXPECT_TRUE(outlined(1));
}

// On bands 12 pixels wide the marks are 2 pixels thick; on bands of a hundred, ten. The tags
// are written 2 pixels a font pixel, and up to 4 on wide bands.
TEST(BraidMarks, AreATenthOfTheBandAndAtLeastTwoPixelsWhereTheBandHasRoom) {
    const std::pair<int, int> cases[] = {{1, 1},  {3, 1},  {4, 1},  {6, 2},    {12, 2},
                                         {20, 2}, {25, 3}, {50, 5}, {100, 10}, {120, 12}};
    for (const auto& [zoom, width] : cases)
        EXPECT_EQ(CBraid::MarkWidth(zoom), width) << "zoom " << zoom;
    const std::pair<int, int> scales[] = {{1, 2}, {12, 2}, {59, 2}, {60, 3}, {80, 4}, {120, 4}};
    for (const auto& [zoom, scale] : scales)
        EXPECT_EQ(CBraid::TagScale(zoom), scale) << "zoom " << zoom;
}

// At Fit the bands fill the view less a margin for the tags; the rule and the outlines grow with
// the band, and the tag stands in the margin above the rule.
TEST_F(BraidTouch, AtFitTheBandsLeaveTheTagsTheirMargin) {
    std::string error;
    m_touch = headless::RingTouchFile(kTouches + "plain-bob-minor-120.touch",
                                      headless::MethodImporter(), error);
    ASSERT_NE(m_touch, nullptr) << error;
    PutConfig("Zoom", "0");
    m_braid.SetTouch(m_touch);
    m_surface = CDrawingSurface(600, 400);
    ASSERT_TRUE(m_braid.SetMethod("None", 600, 400));
    ASSERT_TRUE(m_braid.FitZoom());
    const int zoom = m_braid.Zoom(), mark = CBraid::MarkWidth(zoom);
    EXPECT_EQ(CBraid::TagScale(zoom), 4); // the tags grow with the band
    EXPECT_EQ(m_braid.TagMargin(), 2 * CBraid::kTagGap + braid::TagWidth("s", 4));
    EXPECT_EQ(zoom, (600 - m_braid.TagMargin()) / 6);
    EXPECT_LE(m_braid.Left() + 6 * zoom + m_braid.TagMargin(), 600);
    EXPECT_GE(mark, zoom / 10);

    const touch::CallMark& bob = m_touch->rung->calls.front();
    StepTo(bob.lastRow);
    for (int pass = 0; pass < zoom; ++pass)
        EXPECT_EQ(At(m_braid.Left() + zoom / 2, pass) == CBraid::kCallColour, pass >= zoom - mark)
            << "pass " << pass;
    // The bob's outlines, as thick as the rule, on the bells it moves.
    for (int k = 0; k < 6; ++k) {
        const bool moved = m_touch->Moves(bob, m_braid.Table()[k].bell);
        const int x = m_braid.Left() + k * zoom;
        EXPECT_EQ(At(x + mark - 1, 0) == CBraid::kCallColour, moved) << "place " << k + 1;
        EXPECT_NE(At(x + mark, zoom / 2), CBraid::kCallColour) << "place " << k + 1;
    }
    EXPECT_GT(MarginInk(CBraid::kCallColour), 0);
}

} // namespace

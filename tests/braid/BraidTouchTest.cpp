// The braid ringing a kept touch: its rows in order, the rounds beep at its end and a fresh
// start, the outlines on the bells a call moves, and the mark beside a repeated row.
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
    // Pass `pass` of the row drawn last, as the scrolls have left it.
    std::uint32_t At(int x, int pass) const {
        return m_surface.Pixel(x, m_surface.Height() - 2 - (kZoom - 1 - pass));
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

TEST_F(BraidTouch, MarksTheRowThatRepeats) {
    const std::string file = testing::TempDir() + "false.touch";
    std::ofstream(file) << "6 bells\nimport \"Plain Bob\"\nprove 7p\n";
    Ring(file);
    ASSERT_TRUE(m_touch->rung->proof.repeat.has_value());
    const std::int64_t repeat = m_touch->rung->proof.repeat->row;
    const int margin = m_braid.Left() + 6 * kZoom;
    StepTo(repeat - 1);
    EXPECT_NE(At(margin + 2, 3), CBraid::kRepeatColour);
    StepTo(repeat);
    EXPECT_EQ(At(margin + 2, 3), CBraid::kRepeatColour);
}

} // namespace

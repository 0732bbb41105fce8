// The braid's pacing with a fake clock: rows revealed per displayed frame.
#include "braid/pacing/FramePacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// Rows of `frames` frames shown every `frameNs` after the pace was set at time 0.
std::vector<std::int64_t> RunFrames(CFramePacing& pacing, int frames, std::int64_t frameNs,
                                    std::int64_t from = 0) {
    std::vector<std::int64_t> rows;
    for (int k = 1; k <= frames; ++k)
        rows.push_back(pacing.Frame(from + k * frameNs));
    return rows;
}

std::int64_t Sum(const std::vector<std::int64_t>& rows) {
    std::int64_t total = 0;
    for (std::int64_t r : rows)
        total += r;
    return total;
}

} // namespace

struct PaceCase {
    int changesPerSecond;
    int zoom;         // rows a change
    double refreshHz; // frames a second of the screen
};

class PacingAtPace : public ::testing::TestWithParam<PaceCase> {};

// Every frame moves the braid by the pace's rows a frame to within one row, and a whole second
// of frames moves it by the rows of a second to within one row.
TEST_P(PacingAtPace, movesEvenlyAndKeepsThePace) {
    const PaceCase c = GetParam();
    CFramePacing pacing(c.refreshHz);
    pacing.SetPace(c.changesPerSecond, c.zoom, 0);
    const int frames = static_cast<int>(std::lround(c.refreshHz));
    const std::vector<std::int64_t> rows = RunFrames(pacing, frames, pacing.FrameNs());
    const double perFrame = pacing.RowsPerFrame();
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_LT(std::abs(double(rows[k]) - perFrame), 1.0) << "frame " << k;
    const double perSecond = double(c.changesPerSecond) * c.zoom;
    EXPECT_NEAR(double(Sum(rows)), perSecond * frames * pacing.FrameNs() / kSecond, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Paces, PacingAtPace,
                         ::testing::Values(PaceCase{20, 12, 60},   // 4 rows a frame, exactly
                                           PaceCase{20, 12, 144},  // 1.67 rows a frame
                                           PaceCase{1, 1, 60},     // a row every second
                                           PaceCase{7, 5, 75},     // uneven fractions
                                           PaceCase{1000, 20, 60}, // 333 rows a frame
                                           PaceCase{20, 12, 0}));  // the screen does not say

TEST(FramePacing, unknownOrNonsenseRefreshRatesMeanSixtyHertz) {
    for (double hz : {0.0, -5.0, 1e9, std::nan("")})
        EXPECT_EQ(CFramePacing(hz).FrameNs(), CFramePacing(60).FrameNs()) << hz;
    EXPECT_EQ(CFramePacing(50).FrameNs(), 20'000'000);
}

// Two frames missed: the late frame makes good exactly the rows of the frames it stood for,
// and the frames after it are even again.
TEST(FramePacing, lateFrameCatchesUpOnlyTheFramesMissed) {
    CFramePacing pacing(60);
    pacing.SetPace(20, 12, 0); // 4 rows a frame
    const std::int64_t frame = pacing.FrameNs();
    EXPECT_EQ(pacing.Frame(frame), 4);
    EXPECT_EQ(pacing.Frame(4 * frame), 12); // frames 2 and 3 were never shown
    EXPECT_EQ(pacing.Frame(5 * frame), 4);
}

// A stall of seconds (a dragged window, a suspended machine) is not made good beyond the
// catch-up allowance: the braid goes on from where it stood.
TEST(FramePacing, longStallIsNotMadeGood) {
    CFramePacing pacing(60);
    pacing.SetPace(20, 12, 0);
    const std::int64_t frame = pacing.FrameNs();
    pacing.Frame(frame);
    EXPECT_EQ(pacing.Frame(frame + 10 * kSecond), 4 * CFramePacing::kMaxCatchUpFrames);
    EXPECT_EQ(pacing.Frame(frame + 10 * kSecond + frame), 4);
    // A clock that goes back reveals nothing and does not stop the braid for good.
    EXPECT_EQ(pacing.Frame(0), 0);
    EXPECT_EQ(pacing.Frame(frame), 4);
}

TEST(FramePacing, pauseRevealsNothingAndResumeGoesOnWithoutAJump) {
    CFramePacing pacing(60);
    pacing.SetPace(20, 12, 0);
    const std::int64_t frame = pacing.FrameNs();
    RunFrames(pacing, 10, frame);
    const std::int64_t revealed = pacing.RevealedRows();
    pacing.Pause();
    EXPECT_EQ(pacing.Frame(11 * frame), 0);
    EXPECT_EQ(pacing.Frame(5 * kSecond), 0);
    EXPECT_EQ(pacing.RevealedRows(), revealed);
    pacing.Resume();
    const std::int64_t back = 60 * kSecond; // a minute later
    EXPECT_EQ(RunFrames(pacing, 3, frame, back), (std::vector<std::int64_t>{4, 4, 4}));
}

// A new pace counts from the moment it was set; the rows already shown stay shown.
TEST(FramePacing, speedChangeWhileRunningTakesEffectAtOnce) {
    CFramePacing pacing(60);
    pacing.SetPace(20, 12, 0);
    const std::int64_t frame = pacing.FrameNs();
    RunFrames(pacing, 30, frame);
    const std::int64_t before = pacing.RevealedRows();
    EXPECT_NEAR(double(before), 120, 1);
    pacing.SetPace(40, 12, 30 * frame); // twice as fast
    EXPECT_EQ(RunFrames(pacing, 3, frame, 30 * frame), (std::vector<std::int64_t>{8, 8, 8}));
    pacing.SetPace(20, 3, 33 * frame); // a smaller zoom: a row a frame
    EXPECT_EQ(RunFrames(pacing, 3, frame, 33 * frame), (std::vector<std::int64_t>{1, 1, 1}));
}

// A pace taken up by a frame moves that frame already: a braid set going shows its first rows
// at once, at least one row even at a pace slower than a row a frame, and goes on evenly.
TEST(FramePacing, paceSetForAFrameMovesThatFrame) {
    struct Case {
        int changesPerSecond;
        int zoom;
        std::int64_t first; // rows of the frame that set the pace
    };
    for (const Case c : {Case{20, 12, 4}, Case{3, 5, 1}, Case{1, 1, 1}, Case{1000, 20, 333}}) {
        CFramePacing pacing(60);
        const std::int64_t frame = pacing.FrameNs();
        pacing.SetPaceForFrame(c.changesPerSecond, c.zoom, 7 * frame);
        EXPECT_EQ(pacing.Frame(7 * frame), c.first) << c.changesPerSecond << "/s";
        const std::vector<std::int64_t> rows = RunFrames(pacing, 60, frame, 7 * frame);
        for (std::size_t k = 0; k < rows.size(); ++k)
            EXPECT_LT(std::abs(double(rows[k]) - pacing.RowsPerFrame()), 1.0) << "frame " << k;
        EXPECT_NEAR(double(pacing.RevealedRows()),
                    std::max(double(c.first), pacing.RowsPerFrame() * 61), 1.0);
    }
    CFramePacing unlimited(60);
    unlimited.SetPaceForFrame(0, 12, 0);
    EXPECT_EQ(unlimited.Frame(0), CFramePacing::kUnlimited);
}

TEST(FramePacing, unlimitedRevealsEverythingEachFrame) {
    CFramePacing pacing(60);
    pacing.SetPace(0, 12, 0);
    EXPECT_TRUE(pacing.IsUnlimited());
    EXPECT_EQ(pacing.Frame(pacing.FrameNs()), CFramePacing::kUnlimited);
    pacing.Pause();
    EXPECT_EQ(pacing.Frame(2 * pacing.FrameNs()), 0);
    pacing.Resume();
    pacing.SetPace(20, 12, 3 * pacing.FrameNs()); // back to a set pace
    EXPECT_EQ(pacing.Frame(4 * pacing.FrameNs()), 4);
}

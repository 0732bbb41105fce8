#include "practice/Engine.h"
#include "practice/Report.h"
#include "tests/practice/PracticeFixture.h"
#include "tests/touch/RungFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace practice {
namespace {

using testing::kBlowMs;
using testing::MinorSetup;
using testing::Ring;

struct ErrorCase {
    const char* name;
    bool keepGoing;
    testing::Errors errors;
    StrokeScore hand, back, all; // blows, missed, clashes, mean, sd, rms, within50
};

void ExpectScore(const StrokeScore& got, const StrokeScore& want, const char* what) {
    EXPECT_EQ(got.blows, want.blows) << what;
    EXPECT_EQ(got.missed, want.missed) << what;
    EXPECT_EQ(got.clashes, want.clashes) << what;
    EXPECT_NEAR(got.meanMs, want.meanMs, 1e-9) << what;
    EXPECT_NEAR(got.sdMs, want.sdMs, 1e-9) << what;
    EXPECT_NEAR(got.rmsMs, want.rmsMs, 1e-9) << what;
    EXPECT_NEAR(got.within50, want.within50, 1e-9) << what;
}

// The figures from synthetic key times, in both ways of ringing: 24 rows into the method,
// so handstrokes and backstrokes are 12 each whatever the place.
TEST(PracticeScore, figuresForHandstrokesBackstrokesAndAll) {
    const std::vector<ErrorCase> cases = {
        {"on time",
         false,
         [](int) { return 0.0; },
         {12, 0, 0, 0, 0, 0, 1},
         {12, 0, 0, 0, 0, 0, 1},
         {24, 0, 0, 0, 0, 0, 1}},
        {"all 30 late",
         false,
         [](int) { return 30.0; },
         {12, 0, 0, 30, 0, 30, 1},
         {12, 0, 0, 30, 0, 30, 1},
         {24, 0, 0, 30, 0, 30, 1}},
        {"all 30 late, keep going",
         true,
         [](int) { return 30.0; },
         {12, 0, 0, 30, 0, 30, 1},
         {12, 0, 0, 30, 0, 30, 1},
         {24, 0, 0, 30, 0, 30, 1}},
        {"±40",
         false,
         [](int i) { return i % 2 == 0 ? 40.0 : -40.0; },
         {12, 0, 0, 40, 0, 40, 1},
         {12, 0, 0, -40, 0, 40, 1},
         {24, 0, 0, 0, 40, 40, 1}},
        {"±40, keep going",
         true,
         [](int i) { return i % 2 == 0 ? 40.0 : -40.0; },
         {12, 0, 0, 40, 0, 40, 1},
         {12, 0, 0, -40, 0, 40, 1},
         {24, 0, 0, 0, 40, 40, 1}},
        {"handstrokes 60 late",
         false,
         [](int i) { return i % 2 == 0 ? 60.0 : 0.0; },
         {12, 0, 12, 60, 0, 60, 0},
         {12, 0, 0, 0, 0, 0, 1},
         {24, 0, 12, 30, 30, std::sqrt(1800.0), 0.5}},
    };
    for (const ErrorCase& c : cases) {
        CPracticeEngine engine(MinorSetup({1}, c.keepGoing));
        engine.Go(0);
        Ring(engine, 24, c.errors);
        const Score score = ScoreBlows(engine.Blows());
        ExpectScore(score.hand, c.hand, c.name);
        ExpectScore(score.back, c.back, c.name);
        ExpectScore(score.all, c.all, c.name);
    }
}

// A press nearer the place before or after than its own is a clash; before a handstroke lead
// the gap widens the treble's room.
TEST(PracticeScore, aPressNearerAnotherBellsPlaceIsAClash) {
    const struct {
        int bell;     // the ringer's, in rounds: its place
        double error; // ms
        bool clash;
    } cases[] = {
        {1, 40, false},  {1, -49, false}, {1, 51, true},  {1, -70, true},
        {1, 100, true},  {0, -70, false}, // the lead at handstroke: the gap before it is 200 ms
        {0, -110, true}, {5, 70, true},   {5, 45, false},
    };
    for (const auto& c : cases) {
        CPracticeEngine engine(MinorSetup({c.bell}));
        const double due = *engine.DueMs(0);
        engine.RunTo(due + c.error - 1);
        engine.Press(0, due + c.error);
        ASSERT_EQ(engine.Blows().size(), 1u);
        EXPECT_EQ(engine.Blows()[0].clash, c.clash) << "bell " << c.bell << " " << c.error;
        EXPECT_EQ(ScoreBlows(engine.Blows()).all.clashes, c.clash ? 1 : 0);
    }
}

// Keep going: the rhythm never waits; a blow not struck is counted missed, and the CSV leaves
// its struck and error columns empty.
TEST(PracticeEngine, keepGoingCountsAMissedBlowAndNeverWaits) {
    CPracticeEngine engine(MinorSetup({1}, true));
    Ring(engine, 6, [](int i) { return i == 3 ? std::nullopt : std::optional<double>(10.0); });
    engine.RunTo(10'000);
    const Score score = ScoreBlows(engine.Blows());
    EXPECT_EQ(score.all.missed, 1 + score.all.blows - 6); // blow 3, and those passed since
    EXPECT_TRUE(engine.Blows()[3].Missed());
    EXPECT_NEAR(score.all.meanMs, 10, 1e-9);
    // The treble still leads every row on the rhythm: row r's lead at (1 + r + 6 (r−1) + gaps).
    CPracticeEngine again(MinorSetup({1}, true));
    std::vector<Strike> strikes = again.RunTo(5000);
    for (const Strike& s : strikes)
        EXPECT_NE(s.bell, 1);
    ASSERT_FALSE(strikes.empty());
    EXPECT_DOUBLE_EQ(strikes[0].ms, 2 * kBlowMs); // lead-in and gap
    const std::string csv = BlowsCsv(engine.Blows());
    EXPECT_NE(csv.find("\n4,2,2,B,"), std::string::npos) << csv;
    const std::size_t line = csv.find("\n4,2,2,B,");
    const std::string missed = csv.substr(line + 1, csv.find('\n', line + 1) - line - 1);
    EXPECT_EQ(missed.substr(missed.size() - 2), ",,") << missed;
}

// Wait for me: the bells after the ringer's hold until it is struck, then go on at the rhythm.
TEST(PracticeEngine, waitForMeHoldsTheBellsAfterTheRingers) {
    CPracticeEngine engine(MinorSetup({1}));
    const double due = *engine.DueMs(0); // the 2nd in rounds: 300 ms
    EXPECT_DOUBLE_EQ(due, 3 * kBlowMs);
    const std::vector<Strike> before = engine.RunTo(due + 900);
    ASSERT_EQ(before.size(), 1u); // the treble only: the 3rd waits
    EXPECT_TRUE(engine.Waiting());
    EXPECT_TRUE(std::isinf(engine.NextDueMs()));
    const std::optional<Strike> mine = engine.Press(0, due + 900);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->bell, 1);
    EXPECT_TRUE(mine->ringers);
    EXPECT_NEAR(engine.Blows()[0].ErrorMs(), 0, 1e-9); // the first blow starts the clock
    const std::vector<Strike> after = engine.RunTo(due + 900 + kBlowMs);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].bell, 2);
    EXPECT_DOUBLE_EQ(after[0].ms, due + 900 + kBlowMs);
    // Early presses do not pull the rhythm forward.
    const double next = *engine.DueMs(0);
    engine.Press(0, next - 30);
    EXPECT_DOUBLE_EQ(*engine.DueMs(0) - next, 7 * kBlowMs); // a row and the gap on
}

// Rounds until Go, the method from the next handstroke; That's all brings rounds when they
// come; Stand stops at the next handstroke.
TEST(PracticeEngine, roundsUntilGoThenTheMethodThatsAllAndStand) {
    CPracticeEngine engine(MinorSetup({1}));
    Ring(engine, 5, [](int) { return 0.0; }); // the 2nd's blows in rows 1–5
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(5)), "123456");
    engine.Go(*engine.DueMs(0) - 1); // during row 6, a backstroke; row 7 is made
    Ring(engine, 4, [](int) { return 0.0; });
    const std::int64_t go = engine.Rows().GoRow();
    EXPECT_EQ(go % 2, 0);
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go)), "123456");
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 1)), "214365");
    engine.ThatsAll(*engine.DueMs(0));
    Ring(engine, 70, [](int) { return 0.0; });
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 60)), "123456"); // the course's end
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 61)), "123456"); // and rounds after
    EXPECT_TRUE(engine.Rows().InRounds());
    engine.Stand(engine.CursorMs() - 1); // the 3rd's blow to come, then the row rings out
    EXPECT_FALSE(engine.Stood());
    const std::int64_t at = engine.RowNow();
    Ring(engine, 10, [](int) { return 0.0; }); // the blows of this row, no more
    engine.RunTo(1e9);
    EXPECT_TRUE(engine.Stood());
    EXPECT_EQ(engine.RowNow(), at + 1);
    for (const Blow& blow : engine.Blows())
        EXPECT_LT(blow.row, engine.RowNow());
    EXPECT_FALSE(engine.Press(0, 2e9));
}

// Stand while the bells wait for the ringer: they stand at once, with no blow more; the
// ringer's blows already struck ahead are dropped with the rows never rung.
TEST(PracticeEngine, standWhileTheBellsWaitStandsAtOnce) {
    for (const bool early : {false, true}) {
        CPracticeEngine engine(MinorSetup({1}));
        Ring(engine, 3, [](int) { return 0.0; });
        const double due = *engine.DueMs(0);
        if (early)
            engine.Press(0, due - 30); // this blow struck; the next one is waited for
        const double next = *engine.DueMs(0);
        engine.RunTo(next + 5000);
        ASSERT_TRUE(engine.Waiting());
        const std::size_t blows = engine.Blows().size();
        engine.Stand(next + 5000);
        EXPECT_TRUE(engine.Stood()) << early;
        EXPECT_DOUBLE_EQ(engine.StoodMs(), next + 5000);
        EXPECT_TRUE(engine.RunTo(1e9).empty());
        EXPECT_EQ(engine.Blows().size(), blows);
        EXPECT_FALSE(engine.Press(0, next + 5100));
    }
}

// The wait before the first blow is never an error: wait for me starts its clock at the
// ringer's first blow, and a wait mid-way is late only by when the next bell would have
// struck; keep going counts no blow before the first strike as missed.
TEST(PracticeScore, theBellsWaitIsNeverTheRingersError) {
    const struct {
        const char* name;
        bool keepGoing;
        testing::Errors errors;
        int blows, missed;
        double firstError, maxError;
    } cases[] = {
        {"20 s before the first", false, [](int i) { return i == 0 ? 20'000.0 : 10.0; }, 12, 0, 0,
         10},
        {"joined 30 late", false, [](int) { return 30.0; }, 12, 0, 30, 30},
        {"5 s mid-way", false, [](int i) { return i == 5 ? 5'000.0 : 0.0; }, 12, 0, 0, kBlowMs},
    };
    for (const auto& c : cases) {
        CPracticeEngine engine(MinorSetup({1}, c.keepGoing));
        Ring(engine, 12, c.errors);
        const Score score = ScoreBlows(engine.Blows());
        EXPECT_EQ(score.all.blows, c.blows) << c.name;
        EXPECT_EQ(score.all.missed, c.missed) << c.name;
        EXPECT_NEAR(engine.Blows()[0].ErrorMs(), c.firstError, 1e-9) << c.name;
        double most = 0;
        for (const Blow& blow : engine.Blows())
            most = std::max(most, blow.ErrorMs());
        EXPECT_NEAR(most, c.maxError, 1e-9) << c.name;
    }
    // Keep going, the ringer coming in after 20 s: the blows that passed are not yet ringing.
    CPracticeEngine late(MinorSetup({1}, true));
    late.RunTo(20'000);
    EXPECT_TRUE(late.Blows().size() <= 1u);
    Ring(late, 6, [](int) { return 10.0; });
    const Score score = ScoreBlows(late.Blows());
    EXPECT_EQ(score.all.missed, 0);
    EXPECT_EQ(score.all.blows, 6);
    EXPECT_NEAR(score.all.meanMs, 10, 1e-9);
    // …and never struck at all, nothing was rung.
    CPracticeEngine never(MinorSetup({1}, true));
    never.RunTo(20'000);
    never.Stand(20'000);
    never.RunTo(1e9);
    EXPECT_TRUE(never.Stood());
    EXPECT_TRUE(never.Blows().empty());
}

// A bob from the keyboard at the 30th row from Go makes the lead end after it a bob: the lead
// head at the 36th row is 156423, not the plain 164523. Pressed again before then, no call.
TEST(PracticeEngine, aBobFromTheKeyboardTakesEffectAtTheNextLeadEnd) {
    const struct {
        int presses;
        const char* leadHead;
    } cases[] = {{0, "164523"}, {1, "156423"}, {2, "164523"}};
    for (const auto& c : cases) {
        CPracticeEngine engine(MinorSetup({5}));
        engine.Go(0);
        const std::int64_t go = [&] {
            Ring(engine, 1, [](int) { return 0.0; });
            return engine.Rows().GoRow();
        }();
        while (engine.RowNow() < go + 30)
            Ring(engine, 1, [](int) { return 0.0; });
        ASSERT_EQ(engine.RowNow(), go + 30);
        for (int p = 0; p < c.presses; ++p)
            EXPECT_EQ(engine.Call('-', *engine.DueMs(0) - 1),
                      p == 0 ? CallAnswer::Set : CallAnswer::Cancelled);
        Ring(engine, 8, [](int) { return 0.0; });
        ASSERT_GE(engine.Rows().Made(), go + 36);
        EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 36)), c.leadHead) << c.presses;
        EXPECT_EQ(engine.Rows().Calls().size(), c.presses == 1 ? 1u : 0u);
        if (c.presses == 1) {
            EXPECT_EQ(engine.Rows().Calls()[0].firstRow, go + 36);
            EXPECT_EQ(engine.Rows().Calls()[0].symbol, '-');
        }
    }
    CPracticeEngine rounds(MinorSetup({1}));
    EXPECT_EQ(rounds.Call('-', 0), CallAnswer::NotYet); // nothing to call before Go
}

// A touch rings its own rows and calls from Go, and stands at the handstroke after it comes
// round; keyboard calls are not its to take.
TEST(PracticeEngine, aTouchRingsItsCallsAndStandsWhenRound) {
    std::optional<touch::RungTouch> rung = touch::testing::Rung(testing::kBobMinor120);
    ASSERT_TRUE(rung);
    practice::Setup setup = MinorSetup({5});
    setup.method.reset();
    setup.touch = std::move(rung);
    CPracticeEngine engine(setup);
    engine.Go(0);
    EXPECT_EQ(engine.Call('-', 0), CallAnswer::NoCall);
    Ring(engine, 200, [](int) { return 0.0; });
    engine.RunTo(1e9);
    EXPECT_TRUE(engine.Stood());
    const std::int64_t go = engine.Rows().GoRow();
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 12)), "123564"); // a bobbed lead head
    EXPECT_EQ(touch::RowText(engine.Rows().RowAt(go + 120)), "123456");
    ASSERT_EQ(engine.Rows().Calls().size(), 4u);
    EXPECT_EQ(engine.Rows().Calls()[0].firstRow, go + 12);
    EXPECT_EQ(engine.RowNow() % 2, 1);
    EXPECT_GT(engine.RowNow(), go + 120);
    EXPECT_LE(engine.RowNow(), go + 123);
}

// Two bells for handbells: each key rings its own.
TEST(PracticeEngine, twoBellsEachKeyRingsItsOwn) {
    CPracticeEngine engine(MinorSetup({0, 1}));
    const double first = *engine.DueMs(0), second = *engine.DueMs(1);
    EXPECT_DOUBLE_EQ(second - first, kBlowMs);
    EXPECT_EQ(engine.Press(0, first)->bell, 0);
    EXPECT_EQ(engine.Press(1, second + 20)->bell, 1);
    EXPECT_FALSE(engine.Press(2, second));
    ASSERT_EQ(engine.Blows().size(), 2u);
    EXPECT_NEAR(engine.Blows()[1].ErrorMs(), 20, 1e-9);
}

} // namespace
} // namespace practice

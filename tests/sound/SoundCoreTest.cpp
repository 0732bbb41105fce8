// The bells without a device: tuning, the strike schedule, the mixer's strikes to the sample
// and without allocating, the braid's pace from a fake clock, and the WAV format.
#include "sound/BellMixer.h"
#include "sound/BellTuning.h"
#include "sound/PeakLimiter.h"
#include "sound/Resample.h"
#include "sound/SpokenWords.h"
#include "sound/StrikePacing.h"
#include "sound/StrikeTiming.h"
#include "sound/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

// Every allocation of the program is counted, so a test can show that a stretch of code made
// none. The replacements pair malloc with free, which the compiler cannot see across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sound;

// --- Tuning ---

TEST(BellTuning, descendingMajorScaleFromTheTrebleIntoLowerOctaves) {
    // Semitones below the treble of the first fifteen bells: a major scale, twice, and on.
    const int expected[] = {0, 1, 3, 5, 7, 8, 10, 12, 13, 15, 17, 19, 20, 22, 24};
    for (int bell = 0; bell < 15; ++bell)
        EXPECT_NEAR(12 * std::log2(kTrebleNominalHz / NominalHz(bell)), expected[bell], 1e-9)
            << "bell " << bell + 1;
}

TEST(BellTuning, everyNominalUpTo33BellsIsWithinHearingAndBelowTheOneBefore) {
    for (int bell = 1; bell < kMostStruckBells; ++bell)
        EXPECT_LT(NominalHz(bell), NominalHz(bell - 1)) << "bell " << bell + 1;
    EXPECT_GT(NominalHz(kMostStruckBells - 1), 40.0);
    EXPECT_LT(NominalHz(0), 4000.0);
    EXPECT_NEAR(NominalHz(7), kTrebleNominalHz / 2, 1e-9); // the tenor of eight, an octave down
    EXPECT_EQ(NominalHz(40), NominalHz(kMostStruckBells - 1));
    EXPECT_EQ(StruckStage(40), 33);
    EXPECT_EQ(StruckStage(-3), 0);
}

// --- Timing ---

struct TimingCase {
    int peal;
    double gap;
    int stage;
    std::int64_t row;
    int place;
    double seconds; // when that blow falls
};

class StrikeTimes : public testing::TestWithParam<TimingCase> {};

TEST_P(StrikeTimes, blowFallsOnItsSlot) {
    const TimingCase& c = GetParam();
    const StrikeTiming timing = MakeStrikeTiming(c.peal, c.gap, c.stage);
    EXPECT_NEAR(StrikeSample(timing, c.row, c.place) / double(kSampleRate), c.seconds, 0.5e-4);
}

// Blow interval minutes × 60 / (5,040 × (n + g/2)) s: 180 min on 8, gap 1 → 10800 / (5040 ×
// 8.5) = 0.252101 s; gap 0 → 0.267857 s; on 12 → 0.171429 s; on 6 → 0.329670 s. Rows -3 to 0
// are the two pulls of rounds; row 1, the first change, is a handstroke.
INSTANTIATE_TEST_SUITE_P(
    Schedule, StrikeTimes,
    testing::ValuesIn(std::vector<TimingCase>{
        {180, 1, 8, -3, 0, 2 * 0.252101},   // the lead-in and a gap of silence before rounds
        {180, 1, 8, -3, 7, 9 * 0.252101},   // the tenor's blow in rounds
        {180, 1, 8, -2, 0, 10 * 0.252101},  // backstroke: straight on, no gap
        {180, 1, 8, -1, 0, 19 * 0.252101},  // handstroke: a gap before it
        {180, 1, 8, 0, 0, 27 * 0.252101},   // rounds at backstroke before the changes
        {180, 1, 8, 1, 0, 36 * 0.252101},   // the first change, at handstroke: 27 + 8 + 1
        {180, 1, 8, 2, 0, 44 * 0.252101},   // row 2, backstroke: no gap
        {180, 1, 12, -1, 0, 27 * 0.171429}, // on twelve the blows come closer
        {180, 0, 8, -3, 0, 1 * 0.267857},   // no gap: only the lead-in before rounds
        {180, 0, 8, -1, 0, 17 * 0.267857},  // and then one even stream of blows
        {180, 2, 6, 0, 1, 24 * 0.306122},   // gap 2 on six → 10800 / (5040 × 7); 1 + 18 + 1 + 4
        {180, 0.5, 6, -1, 0, 14 * 0.342857}, // half a blow: 1 + 12 + 2 × 0.5; 10800 / (5040 × 6.25)
        {180, 1, 40, -2, 0, 35 * 0.0639659}, // struck as 33: 10800 / (5040 × 33.5)
    }));

// The interval for the stage rung, in ms, against the ringers' figures worked by hand.
TEST(StrikeTiming, blowIntervalFollowsThePealSpeedOnTheStageRung) {
    const struct {
        int minutes;
        double gap;
        int stage;
        double ms;
    } cases[] = {
        {180, 1, 8, 252.1},   {180, 1, 6, 329.7},   {180, 0, 6, 357.1},  {180, 2, 6, 306.1},
        {180, 1, 12, 171.4},  {180, 0.5, 4, 504.2}, {150, 1, 10, 170.1}, {200, 1.5, 5, 414.1},
        {180, 1.2, 7, 282.0}, {60, 1, 16, 43.3},
    };
    for (const auto& c : cases) {
        const double ms = 1000 * BlowSeconds(c.minutes, c.gap, c.stage);
        EXPECT_NEAR(ms, c.minutes * 60'000.0 / (5040 * (c.stage + c.gap / 2)), 1e-9);
        EXPECT_NEAR(ms, c.ms, 0.05) << c.minutes << " min, gap " << c.gap << ", " << c.stage;
        // A change takes the same time whatever the stage: 5,040 of them in the peal time.
        EXPECT_NEAR(ChangesPerSecond(MakeStrikeTiming(c.minutes, c.gap, c.stage)),
                    5040 / (c.minutes * 60.0), 1e-9);
    }
}

TEST(StrikeTiming, defaultsGiveAbout252MsAndValuesOutOfRangeAreBroughtIn) {
    EXPECT_NEAR(BlowSeconds(180, 1), 0.2521, 1e-4);
    EXPECT_EQ(BlowSeconds(0, 1, 8), BlowSeconds(kLeastPealMinutes, 1, 8));
    EXPECT_EQ(BlowSeconds(1'000'000, 9, 8), BlowSeconds(kMostPealMinutes, kMostGap, 8));
    EXPECT_EQ(MakeStrikeTiming(180, 1, 0).stage, 1);
    EXPECT_EQ(MakeStrikeTiming(180, -1, 8).gap, 0);
    EXPECT_EQ(MakeStrikeTiming(180, 0.44, 8).gap, 0.4);
    EXPECT_EQ(MakeStrikeTiming(180, 1.96, 8).gap, 2);
    EXPECT_EQ(MakeStrikeTiming(180, std::nan(""), 8).gap, 0);
    EXPECT_NEAR(ChangesPerSecond(MakeStrikeTiming(180, 1, 8)), 5040 / (180 * 60.0), 1e-9);
}

TEST(StrikeTiming, changesReachEachRowAtItsFirstBlowAndMoveEvenlyBetween) {
    for (const double gap : {0.0, 0.3, 1.0, 1.5, 2.0}) {
        const StrikeTiming timing = MakeStrikeTiming(180, gap, 6);
        EXPECT_EQ(ChangesAt(timing, 0), 0);
        // The braid stands in rounds while the pulls of rounds before row 0 ring.
        EXPECT_EQ(ChangesAt(timing, double(StrikeSample(timing, 0, 0)) - 1), 0);
        double before = -1;
        for (std::int64_t row = 0; row < 20; ++row) {
            const std::int64_t struck = row - kFirstRow;
            const double at =
                timing.blowSamples * (kLeadInBlows + struck * 6.0 + gap * double(struck / 2 + 1));
            EXPECT_NEAR(ChangesAt(timing, at), row, 1e-9) << "gap " << gap << " row " << row;
            EXPECT_GT(ChangesAt(timing, at + 1), ChangesAt(timing, at));
            EXPECT_GT(ChangesAt(timing, at), before);
            before = ChangesAt(timing, at);
        }
    }
}

// --- Mixer ---

std::vector<float> RenderAll(CBellMixer& mixer, std::int64_t samples, int block) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (std::int64_t done = 0; done < samples; done += block)
        mixer.Render(out.data() + done,
                     static_cast<int>(std::min<std::int64_t>(block, samples - done)));
    return out;
}

TEST(BellMixer, firstStrikeStartsOnItsExactSampleWhateverTheBlockSize) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 4);
    const int rounds[] = {0, 1, 2, 3};
    std::vector<float> reference;
    for (int block : {1, 7, 512, 4096}) {
        CBellMixer mixer;
        mixer.Restart(timing);
        mixer.PushRow(rounds, 4);
        mixer.PushRow(rounds, 4);
        const std::vector<float> out = RenderAll(mixer, StrikeSample(timing, 2, 0), block);
        const std::int64_t first = StrikeSample(timing, kFirstRow, 0);
        for (std::int64_t i = 0; i < first; ++i)
            ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << "block " << block;
        EXPECT_NE(out[static_cast<std::size_t>(first)], 0.0f) << "block " << block;
        // The pulls of rounds before row 0, row 0 and row 1: the rows before 0 rung as row 0.
        EXPECT_EQ(mixer.BlowsStruck(), 4 * (2 - kFirstRow));
        if (reference.empty())
            reference = out;
        EXPECT_EQ(out, reference) << "block " << block; // the same samples in any blocks
    }
}

// A practice's strikes come apart from the rows, in any order: each sounds on its own sample
// whatever the blocks, one already passed sounds at once, and the queue has a limit.
TEST(BellMixer, looseStrikesSoundOnTheirSampleOrAtOnceWhenLate) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 6);
    std::vector<float> reference;
    for (int block : {1, 64, 4096}) {
        CBellMixer mixer;
        mixer.Restart(timing);
        ASSERT_TRUE(mixer.StrikeAt(3, 900));
        ASSERT_TRUE(mixer.StrikeAt(1, 500));
        const std::vector<float> out = RenderAll(mixer, 2000, block);
        for (std::size_t i = 0; i < 500; ++i)
            ASSERT_EQ(out[i], 0.0f) << "block " << block;
        EXPECT_NE(out[500], 0.0f);
        EXPECT_EQ(mixer.BlowsStruck(), 2);
        if (reference.empty())
            reference = out;
        EXPECT_EQ(out, reference) << "block " << block;
        EXPECT_TRUE(mixer.StrikeAt(0, 10)); // long past: the next sample rendered
        float first = 0;
        mixer.Render(&first, 1);
        EXPECT_EQ(mixer.BlowsStruck(), 3);
    }
    CBellMixer full;
    full.Restart(timing);
    for (int k = 0; k < CBellMixer::kLooseCapacity; ++k)
        ASSERT_TRUE(full.StrikeAt(0, 1000 + k));
    EXPECT_FALSE(full.StrikeAt(0, 5));
    EXPECT_FALSE(CBellMixer().StrikeAt(40, 5)); // no such bell
    full.SkipTo(1000 + CBellMixer::kLooseCapacity / 2);
    EXPECT_TRUE(full.StrikeAt(0, 5)); // those passed over have gone
}

TEST(BellMixer, renderingNeverAllocates) {
    auto mixer = std::make_unique<CBellMixer>();
    mixer->Restart(MakeStrikeTiming(10, 2, 33)); // the fastest blows on the most bells
    std::vector<int> row(33);
    for (int i = 0; i < 33; ++i)
        row[static_cast<std::size_t>(i)] = 32 - i;
    std::vector<float> block(4096);
    const long before = g_allocations;
    for (int i = 0; i < 200; ++i) {
        mixer->PushRow(row.data(), 33);
        mixer->Render(block.data(), 4096);
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_GT(mixer->Sounding(), 30);
}

TEST(BellMixer, rowsKeepTheirPlaceInTheScheduleAndTheQueueHasALimit) {
    CBellMixer mixer;
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 2);
    mixer.Restart(timing);
    const int row[] = {1, 0, 40}; // a bell past the 33rd is never struck
    std::vector<float> block(static_cast<std::size_t>(StrikeSample(timing, 1, 0)));
    mixer.Render(block.data(), static_cast<int>(block.size())); // row 0 missing when due
    EXPECT_EQ(mixer.BlowsStruck(), 0); // and the rounds before it, which are rung as it is
    mixer.PushRow(row, 3); // late: struck at once, both blows of it and of the rounds before
    mixer.Render(block.data(), 1);
    EXPECT_EQ(mixer.BlowsStruck(), 2 * (1 - kFirstRow));
    for (int i = 0; i < CBellMixer::kRowCapacity; ++i)
        ASSERT_TRUE(mixer.PushRow(row, 3)) << i;
    EXPECT_FALSE(mixer.PushRow(row, 3));
    mixer.Restart(timing);
    EXPECT_EQ(mixer.RowsPushed(), 0);
    EXPECT_EQ(mixer.Sounding(), 0);
}

// While no server listens the mixer is moved on without sounding: the blows passed over are
// not struck, their rows leave the queue, and the next blow still falls on its exact sample.
TEST(BellMixer, skippingPassesBlowsOverAndTheNextStillFallsOnItsSample) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 4);
    const int rounds[] = {0, 1, 2, 3};
    CBellMixer mixer;
    mixer.Restart(timing);
    for (int i = 0; i < CBellMixer::kRowCapacity; ++i)
        ASSERT_TRUE(mixer.PushRow(rounds, 4));
    std::vector<float> block(static_cast<std::size_t>(StrikeSample(timing, 1, 0)));
    mixer.Render(block.data(), static_cast<int>(block.size())); // the rounds to row 0 ring
    ASSERT_GT(mixer.Sounding(), 0);
    const std::int64_t skipTo = StrikeSample(timing, 200, 2) + 1; // just after a blow
    mixer.SkipTo(skipTo);
    EXPECT_EQ(mixer.Position(), skipTo);
    EXPECT_EQ(mixer.Sounding(), 0);
    const int struck = 4 * (1 - kFirstRow);
    EXPECT_EQ(mixer.BlowsStruck(), struck);
    EXPECT_TRUE(mixer.PushRow(rounds, 4)); // the rows passed over have left the queue
    mixer.SkipTo(skipTo - 100);            // never back
    EXPECT_EQ(mixer.Position(), skipTo);

    const std::int64_t next = StrikeSample(timing, 200, 3);
    const std::vector<float> out = RenderAll(mixer, next - skipTo + 1, 7);
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i; // silence until the next blow...
    EXPECT_NE(out.back(), 0.0f);      // ...which sounds on its own sample
    EXPECT_EQ(mixer.BlowsStruck(), struck + 1);
}

TEST(BellMixer, volumeScalesTheStrikesAndNothingClipsAlone) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 1);
    const int treble[] = {0};
    float peaks[2] = {};
    const double volumes[2] = {1.0, 0.25};
    for (int v = 0; v < 2; ++v) {
        CBellMixer mixer;
        mixer.Restart(timing);
        mixer.SetVolume(volumes[v]);
        mixer.PushRow(treble, 1);
        // One bell's blows are far apart: on to a second after its first.
        for (float s : RenderAll(mixer, StrikeSample(timing, 0, 0) + kSampleRate, 512))
            peaks[v] = std::max(peaks[v], std::abs(s));
    }
    EXPECT_GT(peaks[0], 0.1f);
    EXPECT_LE(peaks[0], 1.0f);
    EXPECT_NEAR(peaks[1], peaks[0] / 4, 1e-4);
}

// --- The voice in the mix ---

// A word of `length` samples, each 1, so the mix shows exactly where it is heard.
std::shared_ptr<const CSpokenWords> Flat(int length) {
    return std::make_shared<const CSpokenWords>(
        kSampleRate, std::vector<SpokenWord>{
                         {"Bob", std::vector<float>(static_cast<std::size_t>(length), 1.0f)}});
}

// Rows with no bells keep the stage's time, so a word is heard alone.
void PushSilentRows(CBellMixer& mixer, int rows) {
    for (int i = 0; i < rows; ++i)
        mixer.PushRow(nullptr, 0);
}

TEST(BellMixer, aWordStartsOnTheFirstBlowOfItsRowWhateverTheBlockSize) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 6);
    for (int block : {1, 7, 512, 4096}) {
        CBellMixer mixer;
        mixer.Restart(timing);
        mixer.SetWords(Flat(1000));
        PushSilentRows(mixer, 4);
        ASSERT_TRUE(mixer.Say("Bob", 3)) << block; // a backstroke
        const std::vector<float> out = RenderAll(mixer, StrikeSample(timing, 4, 0), block);
        const std::int64_t from = StrikeSample(timing, 3, 0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const bool spoken =
                static_cast<std::int64_t>(i) >= from && static_cast<std::int64_t>(i) < from + 1000;
            ASSERT_NEAR(out[i], spoken ? CBellMixer::kWordGain : 0.0f, 1e-6)
                << "sample " << i << ", block " << block;
        }
        EXPECT_EQ(mixer.Speaking(), 0);
    }
}

// A row that comes late is struck late, and its word with it: in time with the bells.
TEST(BellMixer, aWordWaitsForItsRowAndIsNotSaidForARowPassed) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 4);
    CBellMixer mixer;
    mixer.Restart(timing);
    mixer.SetWords(Flat(100));
    EXPECT_FALSE(mixer.Say("Stand", 0)) << "not among the words";
    ASSERT_TRUE(mixer.Say("Bob", 1));
    PushSilentRows(mixer, 1);
    const std::int64_t late = StrikeSample(timing, 1, 0) + 500;
    std::vector<float> out = RenderAll(mixer, late, 64);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    PushSilentRows(mixer, 1); // row 1, late: the word begins as it is struck
    out = RenderAll(mixer, 200, 64);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_FALSE(mixer.Say("Bob", 1)) << "its first blow is struck";
    EXPECT_FALSE(mixer.Say("Bob", 0));

    // Skipped over while nobody listens, a word is dropped; one still to come is kept.
    ASSERT_TRUE(mixer.Say("Bob", 5));
    ASSERT_TRUE(mixer.Say("Bob", 40));
    PushSilentRows(mixer, 60);
    mixer.SkipTo(StrikeSample(timing, 10, 0) + 1);
    out = RenderAll(mixer, StrikeSample(timing, 41, 0) - mixer.Position(), 512);
    const std::size_t from =
        static_cast<std::size_t>(StrikeSample(timing, 40, 0) - StrikeSample(timing, 10, 0) - 1);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i] > 0.0f, i >= from && i < from + 100) << i;
}

// A practice's call is said at a sample, with no rows pushed: from that sample in any block,
// or at once when the sample has gone, never with its start cut off.
TEST(BellMixer, aWordSaidAtASampleIsHeardFromThatSampleWhole) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 6);
    for (int block : {1, 64, 4096}) {
        CBellMixer mixer;
        mixer.Restart(timing);
        mixer.SetWords(Flat(300));
        EXPECT_FALSE(mixer.SayAt("Stand", 10)) << "not among the words";
        ASSERT_TRUE(mixer.SayAt("Bob", 5000));
        std::vector<float> out = RenderAll(mixer, 6000, block);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i] > 0.0f, i >= 5000 && i < 5300)
                << "sample " << i << ", block " << block;
        ASSERT_TRUE(mixer.SayAt("Bob", 10)); // long gone: from the next sample, all of it
        out = RenderAll(mixer, 400, block);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i] > 0.0f, i < 300) << "sample " << i << ", block " << block;
    }
}

TEST(BellMixer, wordsWaitUpToTheirLimitAndSayingNeverAllocates) {
    auto mixer = std::make_unique<CBellMixer>();
    mixer->Restart(MakeStrikeTiming(10, 2, 8));
    mixer->SetWords(Flat(20000));
    std::vector<float> block(4096);
    const int rounds[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const long before = g_allocations;
    for (int i = 0; i < CBellMixer::kWordCapacity; ++i)
        ASSERT_TRUE(mixer->Say("Bob", 1 + i / 8)) << i; // eight at each row: more than at once
    EXPECT_FALSE(mixer->Say("Bob", 1));
    int most = 0;   // words heard together
    float peak = 0; // the loudest sample
    for (int i = 0; i < 40; ++i) {
        mixer->PushRow(rounds, 8);
        mixer->Render(block.data(), 4096);
        most = std::max(most, mixer->Speaking());
        for (float s : block)
            peak = std::max(peak, std::abs(s));
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(most, CBellMixer::kWordsAtOnce);
    EXPECT_EQ(mixer->Speaking(), 0);
    EXPECT_LE(peak, CPeakLimiter::kCeiling); // four words at once and the bells: limited alike
}

// The bells are not touched by a voice that says nothing: the same samples, to the bit.
TEST(BellMixer, bellsWithAVoiceThatSaysNothingAreTheBellsAlone) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 6);
    const int rounds[] = {0, 1, 2, 3, 4, 5};
    std::vector<float> alone, withVoice;
    for (bool voice : {false, true}) {
        CBellMixer mixer;
        mixer.Restart(timing);
        if (voice) {
            mixer.SetWords(Flat(1000));
            ASSERT_TRUE(mixer.Say("Bob", 500)); // never reached
        }
        for (int r = 0; r < 12; ++r)
            mixer.PushRow(rounds, 6);
        (voice ? withVoice : alone) = RenderAll(mixer, StrikeSample(timing, 12, 0), 4096);
    }
    ASSERT_EQ(alone.size(), withVoice.size());
    EXPECT_EQ(std::memcmp(alone.data(), withVoice.data(), alone.size() * sizeof(float)), 0);
}

TEST(Resample, twiceTheRateIsTheSameSoundAndNoImageOfIt) {
    const int from = 22050, to = 44100;
    const double hz = 1000.0;
    std::vector<float> in(2205);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] =
            static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / from));
    const std::vector<float> out = Resample(in, from, to);
    ASSERT_EQ(out.size(), 2 * in.size());
    double worst = 0.0;
    for (std::size_t i = 200; i + 200 < out.size(); ++i) // away from the ends
        worst = std::max(worst, std::abs(out[i] - std::sin(2 * std::numbers::pi * hz *
                                                           static_cast<double>(i) / to)));
    EXPECT_LT(worst, 0.01);
    EXPECT_EQ(Resample(in, from, from), in);
    EXPECT_TRUE(Resample(in, 0, to).empty());
}

// Plain hunt on `stage` bells from rounds, `changes` changes: every bell moves every change, so
// the blows of a row come from bells all over the range.
std::vector<std::vector<int>> PlainHunt(int stage, int changes) {
    std::vector<int> row(static_cast<std::size_t>(stage));
    for (int k = 0; k < stage; ++k)
        row[static_cast<std::size_t>(k)] = k;
    std::vector<std::vector<int>> rows{row};
    for (int c = 0; c < changes; ++c) {
        for (int i = c % 2; i + 1 < stage; i += 2)
            std::swap(row[static_cast<std::size_t>(i)], row[static_cast<std::size_t>(i + 1)]);
        rows.push_back(row);
    }
    return rows;
}

// Samples the WAV writer would write at full scale (±32,767).
int FullScaleSamples(const std::vector<float>& samples) {
    int count = 0;
    for (const float s : samples)
        count += std::lround(std::min(std::abs(s), 1.0f) * 32767.0f) >= 32767 ? 1 : 0;
    return count;
}

// On many bells at a fast pace dozens of voices ring at once: their sum must still stay below
// full scale, with no sample clipped.
TEST(BellMixer, manyBellsAtAFastPaceNeverReachFullScale) {
    const struct {
        int stage;
        int pealMinutes;
    } cases[] = {{33, 60}, {50, 60}, {33, 10}, {50, 10}};
    for (const auto& c : cases) {
        const StrikeTiming timing = MakeStrikeTiming(c.pealMinutes, 1, c.stage);
        CBellMixer mixer;
        mixer.Restart(timing);
        constexpr int kChanges = 6;
        for (const std::vector<int>& row : PlainHunt(c.stage, kChanges))
            ASSERT_TRUE(mixer.PushRow(row.data(), static_cast<int>(row.size())));
        const std::int64_t length = StrikeSample(timing, kChanges, 0) + kSampleRate;
        const std::vector<float> out = RenderAll(mixer, length, 1024);
        float peak = 0;
        for (const float s : out)
            peak = std::max(peak, std::abs(s));
        EXPECT_EQ(FullScaleSamples(out), 0) << c.stage << " bells at " << c.pealMinutes << " min";
        EXPECT_LE(peak, CPeakLimiter::kCeiling) << c.stage << " bells";
        EXPECT_GT(peak, 0.5f) << c.stage << " bells: still heard at a good level";
    }
}

// A mix below the threshold passes sample for sample, so a few bells at a normal pace sound as
// struck; a mix three times full scale comes out below the ceiling, smoothly, and the gain
// comes back once the loud part is over.
TEST(PeakLimiter, quietPassesUntouchedLoudIsHeldBelowTheCeiling) {
    CPeakLimiter limiter;
    limiter.Reset(kSampleRate);
    std::vector<float> quiet(static_cast<std::size_t>(kSampleRate / 10));
    for (std::size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 0.65f * static_cast<float>(
                               std::sin(2 * std::numbers::pi * 440.0 * double(i) / kSampleRate));
    std::vector<float> limited = quiet;
    limiter.Process(limited.data(), static_cast<int>(limited.size()));
    EXPECT_EQ(limited, quiet);

    std::vector<float> loud(static_cast<std::size_t>(kSampleRate / 2));
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = 3.0f * static_cast<float>(
                             std::sin(2 * std::numbers::pi * 440.0 * double(i) / kSampleRate));
    limiter.Process(loud.data(), static_cast<int>(loud.size()));
    float peak = 0, lastPeak = 0;
    for (std::size_t i = 0; i < loud.size(); ++i) {
        peak = std::max(peak, std::abs(loud[i]));
        if (i >= loud.size() - 1000)
            lastPeak = std::max(lastPeak, std::abs(loud[i]));
        if (i > 0) {
            ASSERT_LT(std::abs(loud[i] - loud[i - 1]), 0.2f) << "a jump at " << i;
        }
    }
    EXPECT_LE(peak, CPeakLimiter::kCeiling);
    EXPECT_NEAR(lastPeak, CPeakLimiter::kThreshold, 0.02); // settled at the threshold
    EXPECT_LT(limiter.Gain(), 0.25f);

    std::vector<float> after(static_cast<std::size_t>(kSampleRate * 3), 0.0f);
    limiter.Process(after.data(), static_cast<int>(after.size()));
    EXPECT_GT(limiter.Gain(), 0.99f); // back to unity after the release
}

// --- The braid's pace from the bells' clock ---

TEST(StrikePacing, eachRowReachesTheBottomWithinOneFrameOfItsFirstBlow) {
    for (int stage : {5, 8, 12}) {
        const StrikeTiming timing = MakeStrikeTiming(180, 1, stage);
        CStrikePacing pacing;
        const int zoom = 12;
        pacing.Restart(timing, zoom);
        const double frame = kSampleRate / 60.0; // a 60 Hz screen on a fake clock
        std::int64_t row = 1;
        for (int f = 0; row < 30; ++f) {
            const auto heard = static_cast<std::int64_t>(f * frame);
            pacing.Frame(heard);
            const std::int64_t shown = pacing.RevealedRows() / zoom; // whole changes at the bottom
            while (row <= shown) {
                const std::int64_t strike = StrikeSample(timing, row, 0);
                EXPECT_GE(heard + 1, strike) << "stage " << stage << " row " << row << " early";
                EXPECT_LT(heard - strike, frame) << "stage " << stage << " row " << row << " late";
                ++row;
            }
        }
    }
}

TEST(StrikePacing, clockSteppingBackHoldsStillAndRowsAreNeededAhead) {
    const StrikeTiming timing = MakeStrikeTiming(180, 1, 8);
    CStrikePacing pacing;
    pacing.Restart(timing, 10);
    EXPECT_EQ(pacing.Frame(StrikeSample(timing, 3, 0)), 30);
    EXPECT_EQ(pacing.Frame(StrikeSample(timing, 2, 0)), 0);
    // Row 3 is a handstroke: its 8 blows, and no gap, before row 4; 4 of them gone.
    EXPECT_EQ(pacing.Frame(StrikeSample(timing, 3, 4)), 5); // 10 × 4 / 8 rows
    // Row 4 is a backstroke: 8 blows and the gap (9 slots) before row 5; 4 of them gone.
    EXPECT_EQ(pacing.Frame(StrikeSample(timing, 4, 4)), 5 + 4); // 10 × 4 / 9, whole rows
    // The row whose blow falls a second from now, and the one after it, are already needed.
    const std::int64_t heard = StrikeSample(timing, 5, 0);
    const std::int64_t soon = heard + kSampleRate;
    EXPECT_GE(pacing.RowsNeeded(heard), static_cast<std::int64_t>(ChangesAt(timing, soon)) + 2);
}

// --- WAV ---

TEST(WavFile, writtenSamplesReadBackAndOtherFilesAreRefused) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vantrel-wav-test.wav").string();
    std::string error;
    ASSERT_TRUE(WriteWav(path, {0.0f, 0.5f, -1.0f, 2.0f}, 22050, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav(path, wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{0, 16384, -32767, 32767}));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 8u);

    std::FILE* junk = std::fopen(path.c_str(), "wb");
    std::fputs("RIFF but nothing more", junk);
    std::fclose(junk);
    EXPECT_FALSE(ReadWav(path, wav, error));
    EXPECT_NE(error.find("not a mono 16-bit PCM WAV"), std::string::npos);
    std::filesystem::remove(path);
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", {0.0f}, 44100, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

} // namespace

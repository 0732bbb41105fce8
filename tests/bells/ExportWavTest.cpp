// `vantrel --export-wav` heard back: the strikes found in the written sound fall on the
// schedule, the bells ring two whole pulls of rounds and go into changes at a handstroke, the
// handstroke gap stands before every handstroke, and the bells come in the order `vantrel
// --rows` prints for the same method and stage.
#include "common/Strokes.h"
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "sound/WavFile.h"
#include "tests/bells/Listening.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Result = testprogram::ProgramRun;

Result RunVantrel(const std::string& arguments) {
    return testprogram::RunProgram(std::string(VANTREL_PROGRAM) + " " + arguments);
}

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("vantrel-export-" + name)).string();
}

std::vector<float> ReadSamples(const std::string& path) {
    sound::WavData wav;
    std::string error;
    EXPECT_TRUE(sound::ReadWav(path, wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, sound::kSampleRate);
    std::vector<float> samples;
    samples.reserve(wav.samples.size());
    for (std::int16_t s : wav.samples)
        samples.push_back(s / 32768.0f);
    return samples;
}

// The rows `vantrel --rows` prints, each as bell numbers from 0, by the symbols of rounds.
std::vector<std::vector<int>> RowsOf(const std::string& method, int stage, int changes) {
    const Result rows = RunVantrel("--rows " + method + " --stage " + std::to_string(stage) +
                                   " --changes " + std::to_string(changes));
    EXPECT_EQ(rows.status, 0) << rows.output;
    std::istringstream lines(rows.output);
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);)
        texts.push_back(line);
    std::vector<std::vector<int>> out;
    for (const std::string& text : texts) {
        std::vector<int> row;
        for (char symbol : text)
            row.push_back(static_cast<int>(texts.front().find(symbol)));
        out.push_back(row);
    }
    return out;
}

struct Export {
    const char* method; // a file of the test data, or a method of the library by name
    int stage;
    int changes;
    int peal; // minutes
    int gap;  // blows
};

class ExportWav : public testing::TestWithParam<Export> {};

TEST_P(ExportWav, strikesFallOnTheScheduleInTheOrderOfTheRows) {
    const Export& e = GetParam();
    const std::string method = std::string(VANTREL_TEST_DATA) + "/methods/" + e.method;
    const std::string path = Temp(std::string(e.method) + ".wav");
    const Result result = RunVantrel(
        "--export-wav " + path + " --method " + method + " --stage " + std::to_string(e.stage) +
        " --changes " + std::to_string(e.changes) + " --peal-speed " + std::to_string(e.peal) +
        " --handstroke-gap " + std::to_string(e.gap));
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<float> samples = ReadSamples(path);
    std::filesystem::remove(path);

    const sound::StrikeTiming timing = sound::MakeStrikeTiming(e.peal, e.gap, e.stage);
    std::vector<double> nominals;
    for (int bell = 0; bell < e.stage; ++bell)
        nominals.push_back(sound::NominalHz(bell));
    const std::vector<double> onsets = listening::Onsets(samples, timing.sampleRate, nominals);
    // The rounds before row 0 make whole pulls with it; then the changes.
    const int rows = e.changes + 1 + strokes::kRoundsBefore;
    const std::size_t blows = static_cast<std::size_t>(rows * e.stage);
    ASSERT_EQ(onsets.size(), blows);

    // On the schedule: every onset's offset from its blow is the same to within a millisecond.
    std::vector<double> offsetsMs;
    for (std::size_t i = 0; i < blows; ++i) {
        const auto row = static_cast<std::int64_t>(i) / e.stage + sound::kFirstRow;
        const int place = static_cast<int>(i % static_cast<std::size_t>(e.stage));
        offsetsMs.push_back((onsets[i] - sound::StrikeSample(timing, row, place)) * 1000.0 /
                            timing.sampleRate);
    }
    EXPECT_LT(listening::StandardDeviation(offsetsMs), 1.0);
    EXPECT_LT(std::abs(listening::Mean(offsetsMs)), 15.0);

    // The gap: one blow's time between strikes, and 1 + gap before every handstroke row, the
    // first of every pull counted from the first rounds.
    const double blowMs = 1000.0 * timing.blowSamples / timing.sampleRate;
    for (std::size_t i = 1; i < blows; ++i) {
        const bool handstrokeStarts = i % static_cast<std::size_t>(2 * e.stage) == 0;
        const double expected = blowMs * (handstrokeStarts ? 1 + e.gap : 1);
        EXPECT_NEAR((onsets[i] - onsets[i - 1]) * 1000.0 / timing.sampleRate, expected, 2.0)
            << "blow " << i;
    }

    // The bells, in the order of the rows: the rounds first, as `--rows` prints them.
    const std::vector<std::vector<int>> printed = RowsOf(method, e.stage, e.changes);
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(e.changes + 1));
    for (std::size_t i = 0; i < blows; ++i) {
        const int heard = listening::StruckNominal(samples, timing.sampleRate, onsets[i], nominals);
        const std::int64_t row = static_cast<std::int64_t>(i) / e.stage + sound::kFirstRow;
        const auto& bells = printed[static_cast<std::size_t>(std::max<std::int64_t>(row, 0))];
        EXPECT_EQ(heard, bells[i % static_cast<std::size_t>(e.stage)]) << "blow " << i;
    }
}

// The 120 of Plain Bob Minor with a gap of two blows, heard as a ringer hears it: the gaps are
// found in the audio alone (a silence of more than a blow and a half between strikes), and
// stand before each handstroke: the first rounds, every other row of rounds, row 1 (the first
// change) and every odd row after it, so the touch comes round (row 120) at backstroke.
TEST(ExportWavStrokes, theMethodGoesInAtHandstrokeAfterWholePullsOfRounds) {
    const std::string path = Temp("strokes.wav");
    const Result result =
        RunVantrel("--export-wav " + path + " --force --handstroke-gap 2 --no-calls --touch " +
                   std::string(VANTREL_TOUCHES) + "/plain-bob-minor-120.touch");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<float> samples = ReadSamples(path);
    std::filesystem::remove(path);
    std::vector<double> nominals;
    for (int bell = 0; bell < 6; ++bell)
        nominals.push_back(sound::NominalHz(bell));
    const std::vector<double> onsets = listening::Onsets(samples, sound::kSampleRate, nominals);
    const int roundsRows = strokes::kRoundsBefore + 1;
    ASSERT_EQ(onsets.size(), static_cast<std::size_t>((roundsRows + 120) * 6));

    // Where the silences fall, as rows counted from the first change (row 1).
    const double blow = (onsets.back() - onsets.front()) / static_cast<double>(onsets.size());
    std::vector<int> gapsBefore;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        if (onsets[i] - onsets[i - 1] > 1.5 * blow) {
            ASSERT_EQ(i % 6, 0u) << "a gap inside a row, before blow " << i;
            gapsBefore.push_back(static_cast<int>(i / 6) - strokes::kRoundsBefore);
        }
    std::vector<int> handstrokes;
    // -1, 1, 3, … 119: the first handstroke of all, row -3, has the lead-in before it instead.
    for (int row = 2 - strokes::kRoundsBefore; row <= 120; row += 2)
        handstrokes.push_back(row);
    EXPECT_EQ(gapsBefore, handstrokes);
    EXPECT_EQ(gapsBefore.front(), -1) << "rounds in two whole pulls";
    EXPECT_TRUE(std::find(gapsBefore.begin(), gapsBefore.end(), 1) != gapsBefore.end())
        << "the first change at handstroke";
    EXPECT_EQ(gapsBefore.back(), 119) << "the touch comes round at backstroke";

    // Rounds, hand and back twice, before the treble first leaves the lead.
    for (std::size_t i = 0; i < static_cast<std::size_t>(roundsRows * 6); ++i)
        EXPECT_EQ(listening::StruckNominal(samples, sound::kSampleRate, onsets[i], nominals),
                  static_cast<int>(i % 6))
            << "blow " << i;
}

INSTANTIATE_TEST_SUITE_P(Methods, ExportWav,
                         testing::ValuesIn(std::vector<Export>{
                             {"plain-bob-minor.zelq", 6, 24, 180, 1},
                             {"cambridge-surprise.zelq", 8, 16, 180, 1},
                             {"grandsire.zelq", 7, 14, 120, 2},
                             {"kent-treble-bob.zelq", 8, 12, 240, 0},
                         }));

TEST(ExportWavLimits, moreThan33BellsAreStruckAs33) {
    const std::string path = Temp("forty.wav");
    const Result result =
        RunVantrel("--export-wav " + path + " --method " + std::string(VANTREL_TEST_DATA) +
                   "/methods/plain-bob.zelq --stage 40 --changes 1");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<float> samples = ReadSamples(path);
    std::filesystem::remove(path);
    const sound::StrikeTiming timing = sound::MakeStrikeTiming(180, 1, 33);
    // The rounds in whole pulls, a change of 33 blows, then three seconds of ringing out.
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()),
              sound::StrikeSample(timing, 1, 32) + 3 * sound::kSampleRate);
}

// One bell rings alone, nothing to swap: rounds and three changes of one blow each.
TEST(ExportWavLimits, oneBellIsAStageOfItsOwn) {
    const std::string path = Temp("one.wav");
    const Result result = RunVantrel("--export-wav " + path + " --force --stage 1 --changes 3");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<float> samples = ReadSamples(path);
    std::filesystem::remove(path);
    const sound::StrikeTiming timing = sound::MakeStrikeTiming(180, 1, 1);
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()),
              sound::StrikeSample(timing, 3, 0) + 3 * sound::kSampleRate);
}

struct BadExport {
    const char* arguments;
    int status;
    const char* message; // part of what is said
};

class ExportWavRefuses : public testing::TestWithParam<BadExport> {};

TEST_P(ExportWavRefuses, withAClearMessage) {
    const Result result = RunVantrel(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ExportWavRefuses,
    testing::ValuesIn(std::vector<BadExport>{
        {"--export-wav /tmp/x.wav --handstroke-gap 3", 2,
         "--handstroke-gap takes a whole number from 0 to 2"},
        {"--export-wav /tmp/x.wav --peal-speed 0", 2, "--peal-speed takes a whole number from 10"},
        {"--export-wav /tmp/x.wav --peal-speed 99999999999999999999", 2, "--peal-speed takes"},
        {"--export-wav", 2, "--export-wav needs a value"},
        {"--rows plain-bob --peal-speed 100", 2, "--peal-speed does not go with this mode"},
        {"--export-wav /nonexistent-dir/x.wav --changes 1", 1,
         "cannot write /nonexistent-dir/x.wav"},
        {"--export-wav /tmp/x.wav --method no-such-method", 1, "Cannot read the method file."},
        {"--export-wav /tmp/x.wav --changes 1000000000", 1, "too many changes for a WAV file"},
        // A stage the options refuse, and one the method's header refuses: each says so.
        {"--export-wav /tmp/x.wav --stage 0", 2, "--stage takes a whole number from 1 to 10000"},
        {"--export-wav /tmp/x.wav --method plain-bob --stage 2", 1,
         "plain-bob: not rung on 2 bells (its header names the stages)"},
        {"--export-wav /tmp/x.wav --method plain-bob --stage 3", 1, "not rung on 3 bells"},
    }));

} // namespace

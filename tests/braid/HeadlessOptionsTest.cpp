/*
 * Checks headless::ParseOptions on argument lists alone, without running the program: each call
 * takes the words after the program name and a string for the reason, and gives an empty optional
 * when it refuses. GoodOptions compares every field of an accepted line with the case's
 * expectation, BadOptions asks only for a non-empty one-line reason, and RefusedOptions and the
 * tests below pin the reason's exact text or a part of it. The remaining tests cover options that
 * go with one mode only: --prove with --rows, --touch, --force, --practice and the diagram
 * exports.
 */
#include "braid/headless/HeadlessOptions.h"

#include <gtest/gtest.h>

namespace {

using headless::Mode;

// One accepted line and what it must give; fields the line does not name carry the defaults the
// cases show: stage 8, width 600, height 800 and no changes.
struct GoodCase {
    std::vector<std::string> arguments;
    Mode mode;
    std::string path, method;
    int stage, width, height;
    // Empty when --changes is not given, so a line with --changes 0, which expects 0, is told
    // apart from a line without it.
    std::optional<std::int64_t> changes;
};
class GoodOptions : public testing::TestWithParam<GoodCase> {};

// Every field is checked even where the line sets none, so a default that moves fails here; the
// reason is printed only when parsing refuses.
TEST_P(GoodOptions, giveTheModeAndItsValues) {
    const GoodCase& c = GetParam();
    std::string error;
    const std::optional<headless::Options> options = headless::ParseOptions(c.arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, c.mode);
    EXPECT_EQ(options->path, c.path);
    EXPECT_EQ(options->method, c.method);
    EXPECT_EQ(options->stage, c.stage);
    EXPECT_EQ(options->width, c.width);
    EXPECT_EQ(options->height, c.height);
    EXPECT_EQ(options->changes, c.changes);
}

// -platform with its value is let through to the window, as are bare method files, and after "--"
// even words that look like options stay files. Both the --name value and the --name=value forms
// appear, and the export case stands at the edges the refusals below step past: width 1, height
// 16384 and changes 100000.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodOptions,
    testing::ValuesIn(std::vector<GoodCase>{
        {{}, Mode::Window, "", "", 8, 600, 800, std::nullopt},
        {{"-platform", "offscreen"}, Mode::Window, "", "", 8, 600, 800, std::nullopt},
        // Method files for the window, also after "--" when they look like options.
        {{"a.zelq", "b c.zelq"}, Mode::Window, "", "", 8, 600, 800, std::nullopt},
        {{"--", "--rows.zelq", "-x.zelq"}, Mode::Window, "", "", 8, 600, 800, std::nullopt},
        {{"--rows", "pb.zelq"}, Mode::Rows, "pb.zelq", "", 8, 600, 800, std::nullopt},
        {{"--rows", "pb.zelq", "--stage", "6", "--changes", "0"},
         Mode::Rows,
         "pb.zelq",
         "",
         6,
         600,
         800,
         0},
        {{"--stage=40", "--rows=a b.zelq"}, Mode::Rows, "a b.zelq", "", 40, 600, 800, std::nullopt},
        {{"--export-png", "out.png"}, Mode::ExportPng, "out.png", "", 8, 600, 800, std::nullopt},
        {{"--export-png", "o.png", "--method", "m.zelq", "--width", "1", "--height", "16384",
          "--changes", "100000"},
         Mode::ExportPng,
         "o.png",
         "m.zelq",
         8,
         1,
         16384,
         100000},
        {{"--help"}, Mode::Help, "", "", 8, 600, 800, std::nullopt},
        {{"-h"}, Mode::Help, "", "", 8, 600, 800, std::nullopt},
        {{"--version"}, Mode::Version, "", "", 8, 600, 800, std::nullopt},
        {{"--prove", "t.touch"}, Mode::Prove, "t.touch", "", 8, 600, 800, std::nullopt},
        {{"--prove=t.touch"}, Mode::Prove, "t.touch", "", 8, 600, 800, std::nullopt},
    }));

class BadOptions : public testing::TestWithParam<std::vector<std::string>> {};

// Any wording passes, but a refused line must say why in one line: the reason is non-empty and
// holds no newline.
TEST_P(BadOptions, giveAOneLineReason) {
    std::string error;
    EXPECT_FALSE(headless::ParseOptions(GetParam(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Each line breaks one rule: a mode or option with no value, a stage outside 1 to 10000 or not a
// plain whole number (letters, a trailing x, a sign, a number too big for any integer), an option
// from another mode, an unknown or extra word, a mode or option given twice, two modes, or an
// option with no mode.
INSTANTIATE_TEST_SUITE_P(Lines, BadOptions,
                         testing::ValuesIn(std::vector<std::vector<std::string>>{
                             {"--rows"},
                             {"--rows", ""},
                             {"--rows", "a", "--stage"},
                             {"--rows", "a", "--stage", "0"},
                             {"--rows", "a", "--stage", "10001"},
                             {"--rows", "a", "--stage", "six"},
                             {"--rows", "a", "--stage", "6x"},
                             {"--rows", "a", "--stage", "-6"},
                             {"--rows", "a", "--stage", "99999999999999999999999"},
                             {"--rows", "a", "--changes", "1000000001"},
                             {"--rows", "a", "--width", "100"}, // belongs to --export-png
                             {"--rows", "a", "--bogus"},
                             {"--rows", "a", "extra"},
                             {"--rows", "a", "--", "b"},
                             {"--rows", "a", "--rows", "b"},
                             {"--rows", "a", "--stage", "6", "--stage", "7"},
                             {"--rows", "a", "--export-png", "b.png"},
                             {"--export-png", "o.png", "--stage", "6"}, // belongs to --rows
                             {"--export-png", "o.png", "--width", "0"},
                             {"--export-png", "o.png", "--height", "16385"},
                             {"--stage", "6"}, // an option without a mode
                             {"--bogus"},
                             {"-platform", "offscreen", "--verbose"},
                         }));

// The reason names the rule broken, so a user sees why rather than a loader's failure later.
struct Refusal {
    std::vector<std::string> arguments;
    // The whole reason, compared exactly, so any change in wording fails here.
    std::string error;
};
class RefusedOptions : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedOptions, sayWhichRuleIsBroken) {
    std::string error;
    EXPECT_FALSE(headless::ParseOptions(GetParam().arguments, error));
    EXPECT_EQ(error, GetParam().error);
}

// --stage 0 is refused by the options for --export-wav just as for --rows. With --prove, a --rows
// that carries a value is taken as a second mode, so the reason lists every mode.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedOptions,
    testing::ValuesIn(std::vector<Refusal>{
        // One bell makes no change: said by the options, for every mode alike.
        {{"--export-wav", "o.wav", "--stage", "0"}, "--stage takes a whole number from 1 to 10000"},
        {{"--rows", "a", "--stage", "-1"}, "--stage takes a whole number from 1 to 10000"},
        {{"--rows", "a", "--force"}, "--force does not go with this mode"},
        {{"--export-png", "o.png", "--force=yes"}, "--force takes no value"},
        {{"--export-wav", "o.wav", "--force", "--force"}, "--force is given twice"},
        {{"--prove", "t.touch", "--stage", "6"}, "--stage does not go with this mode"},
        {{"--prove", "t.touch", "--rows", "--rows"}, "--rows is given twice"},
        {{"--prove", "t.touch", "--rows=a.zelq"},
         "choose one of --rows, --export-png, --export-wav, --export-pdf, --export-svg, --prove, "
         "--practice, --help and --version"},
        {{"--rows", "a", "--touch", "t.touch"}, "--touch does not go with this mode"},
        {{"--export-png", "o.png", "--touch", "t.touch", "--method", "m.zelq"},
         "--touch and --method do not go together: the touch file names its method"},
    }));

// With --prove a bare --rows lists the touch's rows, wherever it stands; --touch names the
// touch file an export draws or strikes.
TEST(TouchOptions, proveRowsAndTouch) {
    // --prove and a bare --rows may stand in any order, and a bare --rows never takes the next
    // word as its value: in the third line t.touch still becomes the path.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--prove", "t.touch", "--rows"},
                                               {"--rows", "--prove", "t.touch"},
                                               {"--prove", "--rows", "t.touch"}}) {
        std::string error;
        const auto options = headless::ParseOptions(arguments, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->mode, Mode::Prove);
        EXPECT_EQ(options->path, "t.touch");
        EXPECT_TRUE(options->proveRows);
    }
    // For the exports --touch is kept in its own field, and proveRows stays false outside --prove.
    for (const char* mode : {"--export-png", "--export-wav"}) {
        std::string error;
        const auto options = headless::ParseOptions({mode, "o", "--touch", "t.touch"}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->touch, "t.touch");
        EXPECT_FALSE(options->proveRows);
    }
}

// The parser accepts an output that is also the --method file whether or not --force is given; the
// two lines differ in force alone.
TEST(ForceOption, letsEitherExportWriteOverAMethodFile) {
    for (const char* mode : {"--export-png", "--export-wav"}) {
        std::string error;
        const auto plain = headless::ParseOptions({mode, "m.zelq", "--method", "m.zelq"}, error);
        ASSERT_TRUE(plain) << error;
        EXPECT_FALSE(plain->force) << mode;
        const auto forced =
            headless::ParseOptions({mode, "m.zelq", "--force", "--method", "m.zelq"}, error);
        ASSERT_TRUE(forced) << error;
        EXPECT_TRUE(forced->force) << mode;
    }
}

// --practice opens the window ringing: its bells, a method or a touch, the way to ring and the
// report file; what does not go with it is refused with the reason.
TEST(PracticeOptions, bellsMethodOrTouchKeepGoingAndReport) {
    // A comma list gives the practice bells: "5,6" becomes {5, 6}, the two bells of a handbell
    // pair.
    std::string error;
    const auto options =
        headless::ParseOptions({"--practice", "5,6", "--method", "Plain Bob", "--stage", "6",
                                "--keep-going", "--report", "r.csv"},
                               error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, Mode::Practice);
    EXPECT_EQ(options->practice, (std::vector<int>{5, 6}));
    EXPECT_EQ(options->method, "Plain Bob");
    EXPECT_EQ(options->stage, 6);
    EXPECT_TRUE(options->keepGoing);
    EXPECT_EQ(options->report, "r.csv");
    // The = form works for --practice too, and keepGoing stays false unless --keep-going is given.
    const auto touch = headless::ParseOptions({"--practice=2", "--touch", "t.touch"}, error);
    ASSERT_TRUE(touch) << error;
    EXPECT_EQ(touch->practice, std::vector<int>{2});
    EXPECT_FALSE(touch->keepGoing);
    // Each refusal is matched by a part of its reason, so the words around it may change: three
    // bells, one bell twice, bell 0, --touch with --method, --keep-going with --rows, --report
    // with --export-wav, and a second mode.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } refused[] = {
        {{"--practice", "1,2,3"}, "--practice takes one bell, or two for handbells"},
        {{"--practice", "2,2"}, "--practice takes one bell, or two for handbells"},
        {{"--practice", "0"}, "--practice takes one bell"},
        {{"--practice", "2", "--touch", "t.touch", "--method", "m"},
         "--touch and --method do not go together"},
        {{"--rows", "a", "--keep-going"}, "--keep-going does not go with this mode"},
        {{"--export-wav", "o.wav", "--report", "r.csv"}, "--report does not go with this mode"},
        {{"--practice", "2", "--rows", "a"}, "choose one of"},
    };
    for (const auto& r : refused) {
        // Cleared before each call, so a reason left from an earlier line cannot satisfy the find.
        error.clear();
        EXPECT_FALSE(headless::ParseOptions(r.arguments, error)) << r.error;
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
    }
}

} // namespace

namespace {

// The diagrams' options, and their --rule-off, which takes where to rule off while that of
// --rows and --export-png takes nothing.
TEST(DiagramOptions, takeTheirWordsAndTheirOwnRuleOff) {
    // One --export-pdf line sets every diagram word. --rule-off 3,6 means rule off after row 3 of
    // each lead, then every 6 rows, as the refusal text below puts it, and --paper=letter shows
    // the = form here too.
    std::string error;
    const auto pdf = headless::ParseOptions({"--export-pdf",
                                             "pb.pdf",
                                             "--method",
                                             "plain-bob",
                                             "--stage",
                                             "6",
                                             "--rule-off",
                                             "3,6",
                                             "--style",
                                             "grid",
                                             "--landscape",
                                             "--paper=letter",
                                             "--place-notation",
                                             "all",
                                             "--leads-per-column",
                                             "2",
                                             "--columns",
                                             "3",
                                             "--title",
                                             "Practice",
                                             "--follow",
                                             "3"},
                                            error);
    ASSERT_TRUE(pdf) << error;
    // --stage goes with a diagram, though the bad lines above refuse it with --export-png.
    EXPECT_EQ(pdf->mode, Mode::ExportPdf);
    EXPECT_EQ(pdf->stage, 6);
    EXPECT_EQ(pdf->diagram.ruleOff, (diagrams::RuleOff{3, 6}));
    EXPECT_EQ(pdf->diagram.style, diagrams::Style::Grid);
    EXPECT_TRUE(pdf->diagram.landscape);
    EXPECT_EQ(pdf->diagram.paper, diagrams::Paper::Letter);
    EXPECT_EQ(pdf->diagram.notation, diagrams::NotationAt::All);
    EXPECT_EQ(pdf->diagram.leadsPerColumn, 2);
    EXPECT_EQ(pdf->diagram.columns, 3);
    EXPECT_EQ(pdf->diagram.title, "Practice");
    // --follow "3" gives a list of one bell, as --practice does.
    EXPECT_EQ(pdf->follow, std::vector<int>{3});

    // With --rows the same word --rule-off is a bare switch that sets a flag, not a pair.
    const auto rows = headless::ParseOptions({"--rows", "pb.zelq", "--rule-off"}, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_TRUE(rows->ruleOff);

    // Exact reasons. With --export-svg, --rule-off needs A,B and A may not be 0. With
    // --export-png, --rule-off takes nothing, so the 4 after it is left over as an unknown word.
    // --changes has one limit, 0 to 100000, for --rows and --export-png, and a diagram with
    // neither --method nor --touch is refused while the options are parsed.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--export-svg", "a.svg", "--rule-off"}, "--rule-off needs a value"},
        {{"--export-svg", "a.svg", "--rule-off", "0,4"},
         "--rule-off takes A,B: rule off after row A of each lead, then every B rows"},
        {{"--export-pdf", "a.pdf", "--paper", "a5"}, "--paper takes a4 or letter"},
        {{"--export-pdf", "a.pdf", "--place-notation", "some"},
         "--place-notation takes first, all or none"},
        {{"--export-pdf", "a.pdf", "--columns", "0"},
         "--columns takes a whole number from 1 to 100"},
        {{"--export-png", "a.png", "--style", "grid"}, "--style does not go with this mode"},
        {{"--export-png", "a.png", "--rule-off", "4"}, "unknown argument \"4\""},
        // One limit, as the manual gives it.
        {{"--export-png", "a.png", "--changes", "100001"},
         "--changes takes a whole number from 0 to 100000 with --rows and --export-png"},
        {{"--rows", "plain-bob", "--changes", "1000000000"},
         "--changes takes a whole number from 0 to 100000 with --rows and --export-png"},
        // Bad usage, told as such (exit 2), not a failed export.
        {{"--export-pdf", "a.pdf"}, "a diagram needs --method or --touch"},
        {{"--export-svg", "a.svg", "--title", "t"}, "a diagram needs --method or --touch"},
    };
    // Each case is parsed with the reason cleared and compared whole, so a stale message cannot
    // pass or spoil the next case.
    for (const auto& test : refused) {
        error.clear();
        EXPECT_FALSE(headless::ParseOptions(test.arguments, error));
        EXPECT_EQ(error, test.error);
    }
}

} // namespace

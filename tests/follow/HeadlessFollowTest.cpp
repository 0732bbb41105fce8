// --follow and --rule-off in the headless modes: the options, the text rows and a picture
// checked pixel by pixel against the rows of the plain course.
#include "braid/Braid.h"
#include "braid/headless/HeadlessOptions.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/ReadLines.h"
#include "tests/support/RunHeadlessArgs.h"
#include "tests/support/TempConfig.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Root folder of the test data, from a macro; the methods, rows and braid files below are joined
// onto it.
const std::string kData = VANTREL_TEST_DATA;

// --- Options --------------------------------------------------------------------------------

struct FollowOptionCase {
    // Passed to ParseOptions as they are.
    std::vector<std::string> arguments;
    // The bells as parsed, counted from 1 and in the order given.
    std::vector<int> follow;
    bool ruleOff;
};

class FollowOptions : public testing::TestWithParam<FollowOptionCase> {};

TEST_P(FollowOptions, giveTheBellsAndTheRuleOff) {
    std::string error;
    const auto options = headless::ParseOptions(GetParam().arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->follow, GetParam().follow);
    EXPECT_EQ(options->ruleOff, GetParam().ruleOff);
}

// --follow takes its value either as the next argument or after '='. The order given is kept ({5,
// 2}), and 10000 is accepted as a bell. With neither option, follow is empty and ruleOff is false.
INSTANTIATE_TEST_SUITE_P(Headless, FollowOptions,
                         testing::ValuesIn(std::vector<FollowOptionCase>{
                             {{"--rows", "a"}, {}, false},
                             {{"--rows", "a", "--follow", "2"}, {2}, false},
                             {{"--rows", "a", "--follow=5,2", "--rule-off"}, {5, 2}, true},
                             {{"--export-png", "o.png", "--rule-off", "--follow", "1,2,3,10000"},
                              {1, 2, 3, 10000},
                              true},
                         }));

class BadFollowOptions : public testing::TestWithParam<std::vector<std::string>> {};

// A rejected command line must give a non-empty error with no newline, so it prints as one line.
TEST_P(BadFollowOptions, giveAOneLineReason) {
    std::string error;
    EXPECT_FALSE(headless::ParseOptions(GetParam(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Rejected cases include a missing or empty value, 0 and 10001, stray or doubled commas, a
// repeated bell, a fifth bell, and a word. So are --follow or --rule-off given twice, a value for
// --rule-off, and --follow with neither --rows nor --export-png.
INSTANTIATE_TEST_SUITE_P(Headless, BadFollowOptions,
                         testing::ValuesIn(std::vector<std::vector<std::string>>{
                             {"--rows", "a", "--follow"},
                             {"--rows", "a", "--follow", ""},
                             {"--rows", "a", "--follow", "0"},
                             {"--rows", "a", "--follow", "10001"},
                             {"--rows", "a", "--follow", "2,"},
                             {"--rows", "a", "--follow", "2,,3"},
                             {"--rows", "a", "--follow", "2,2"},
                             {"--rows", "a", "--follow", "1,2,3,4,5"},
                             {"--rows", "a", "--follow", "two"},
                             {"--rows", "a", "--follow", "2", "--follow", "3"},
                             {"--rows", "a", "--rule-off=1"},
                             {"--rows", "a", "--rule-off", "--rule-off"},
                             {"--follow", "2"}, // no mode
                         }));

// --- Runs -----------------------------------------------------------------------------------

// Runs the headless entry as main() would; stdout as it printed it.
std::string RunVantrel(std::vector<std::string> arguments, int expectedStatus = 0) {
    // Capture must begin before the run, and stdout is flushed before it ends, so text still in
    // the C buffer is not lost.
    testing::internal::CaptureStdout();
    const std::optional<int> status = testprogram::RunHeadlessArgs(std::move(arguments));
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // A wrong or empty status is reported as a failure, but the output is still returned for the
    // caller's own checks.
    EXPECT_EQ(status, expectedStatus);
    return out;
}

TEST(HeadlessFollow, textRowsBracketTheBellRuleOffLeadsAndNamePlaceBells) {
    const std::string out = RunVantrel({"--rows", kData + "/methods/plain-bob-minor.zelq",
                                        "--stage", "6", "--follow", "2", "--rule-off"});
    // The rows of the plain course, bell 2 in brackets, a line under each lead end and each
    // lead's place bell before its first change.
    const std::vector<std::string> rows =
        testdata::ReadLines(kData + "/braid/plain-bob-minor.rows");
    // Bell 2's place bell in each lead of the plain course, in lead order.
    const char* places[] = {"2nds", "4ths", "6ths", "5ths", "3rds"};
    std::string expected;
    // Rows 1, 13, 25 and so on are each lead's first change, and row / 12 picks its lead: row 13
    // gives "Lead 2" and "4ths". A rule follows each row that is a multiple of 12 except rounds at
    // row 0.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row % 12 == 1)
            expected += "Lead " + std::to_string(row / 12 + 1) + ": Bell 2: " + places[row / 12] +
                        " place bell\n";
        std::string marked = rows[row];
        // Every row holds bell 2 exactly once, so replacing its first '2' brackets it.
        marked.replace(marked.find('2'), 1, "[2]");
        expected += marked + "\n";
        if (row > 0 && row % 12 == 0)
            expected += "--------\n";
    }
    EXPECT_EQ(out, expected);
}

// Without --follow and --rule-off the output must match the stored rows byte for byte.
TEST(HeadlessFollow, rowsWithoutTheOptionsAreAsBefore) {
    const std::string out =
        RunVantrel({"--rows", kData + "/methods/plain-bob-minor.zelq", "--stage", "6"});
    std::ifstream file(kData + "/braid/plain-bob-minor.rows");
    const std::string expected((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(out, expected);
}

TEST(HeadlessFollow, aBellTheStageLacksIsLeftOut) {
    const std::string out = RunVantrel({"--rows", kData + "/methods/plain-bob-minor.zelq",
                                        "--stage", "6", "--follow", "9,3", "--changes", "1"});
    // Bell 9 is past stage 6 and is dropped without an error. Bell 3's lead line comes after
    // rounds and before the first change.
    EXPECT_EQ(out, "12[3]456\nLead 1: Bell 3: 3rds place bell\n214[3]65\n");
}

// The treble of Plain Bob hunts: it is the hunt bell at every lead, not "1sts place bell".
TEST(HeadlessFollow, theTrebleIsNamedAsTheHuntBell) {
    const std::string out = RunVantrel({"--rows", kData + "/methods/plain-bob-minor.zelq",
                                        "--stage", "6", "--follow", "1,2", "--changes", "13"});
    std::vector<std::string> leads;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Lead "))
            leads.push_back(line);
    EXPECT_EQ(leads,
              (std::vector<std::string>{"Lead 1: Bell 1: hunt bell, Bell 2: 2nds place bell",
                                        "Lead 2: Bell 1: hunt bell, Bell 2: 4ths place bell"}));
}

// --export-png --follow 2 --rule-off for one lead of Plain Bob Minor at zoom 4: every pixel is
// the bell that the rows put there, bell 2 in the first follow colour, and the last pixel row of
// the lead end is the rule.
TEST(HeadlessFollow, exportedLeadMatchesTheRowsPixelByPixel) {
    TempConfigDir config;
    // Zoom=4 makes each bell's band 4 pixels wide and each change 4 pixels high, so 24 pixels hold
    // the 6 bells.
    config.WriteFile("[Config]\nDefaults=1\nZoom=4\nShow Treble=0\nShow Tenor=0\n");
    std::vector<std::uint32_t> own; // each bell's colour in rounds, as the model colours them
    {
        // A braid of the same size ringing "None" gives each bell's own colour in rounds, in bell
        // order, for the unfollowed bells.
        CBraid braid;
        ASSERT_TRUE(braid.SetMethod("None", 24, 49));
        for (const BellColour& entry : braid.Table())
            own.push_back(entry.colour);
        ASSERT_EQ(own.size(), 6u);
    }
    const std::string png = config.Path().toStdString() + "/lead.png";
    const std::string out = RunVantrel(
        {"--export-png", png, "--method", kData + "/methods/plain-bob-minor.zelq", "--width", "24",
         "--height", "49", "--changes", "12", "--follow", "2", "--rule-off"});
    EXPECT_EQ(out, "Lead 1: Bell 2: 2nds place bell\n");
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(24, 49));

    const std::vector<std::string> rows =
        testdata::ReadLines(kData + "/braid/plain-bob-minor.rows");
    for (int y = 0; y < 49; ++y) {
        // Rows 0 to 47 hold changes 1 to 12, four pixel rows each, and y = 48 repeats row 47. For
        // example, y = 45 gives change 12.
        const int row = std::min(y, 47); // the bottom row repeats the one above
        const int change = row / 4 + 1;
        for (int x = 0; x < 24; ++x) {
            // x / 4 picks the band; subtracting '1' from the digit gives the bell counted from 0.
            // This works only for bells written as single digits.
            const int bell = rows[change][x / 4] - '1';
            // Bell index 1 is bell 2, the only followed bell, so it takes the first slot's colour.
            std::uint32_t expected = bell == 1 ? kFollowPalette[0] : own[bell];
            // Change 12 is the lead end; the last pixel row of its band, and the repeated row
            // below, show the rule.
            if (change == 12 && row % 4 == 3)
                expected = CBraid::kRuleColour;
            const QRgb pixel = image.pixel(x, y);
            // Red in the low byte, then green, then blue, to compare with the palette and table
            // colours; alpha is ignored.
            const std::uint32_t colour = static_cast<std::uint32_t>(qRed(pixel)) |
                                         (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
            // ASSERT stops at the first wrong pixel, and the message gives its x and y.
            ASSERT_EQ(colour, expected) << "x " << x << ", y " << y;
        }
    }
}

} // namespace

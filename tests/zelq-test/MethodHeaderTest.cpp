// A method's header read as the interpreter reads it (the stages it allows, and a missing ")"),
// the stages said in words, and a run on exactly one stage with the place it stopped.

#include "tools/zelq-test/core/MethodHeader.h"
#include "tools/zelq-test/core/ExactRun.h"

#include "res/Messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zelqtest;

namespace {

// Cambridge Surprise as the library has it, but for the ")" that closes its header.
const std::string kUnclosedCambridge = "@(\"Cambridge Surprise\", 6, ~, 2\n"
                                       "{ Every even stage from Minor up. }\n"
                                       "\\(\n"
                                       "    'x3[n]x14'\n"
                                       "    !(2, n/2-2, 1, 'x1[2*i-2][2*i+1][n]x[2*i-1][2*i+2]')\n"
                                       "    'x1[n-4]x[n-3][n]x1[n-2]x'\n"
                                       ")\n"
                                       "'[n-1][n]'\n"
                                       "/\n"
                                       "'12'\n"
                                       ".\n";

// One header text and what ReadHeaderStages should make of it; the expected ranges are compared
// only when read is true, so refused cases leave them empty.
struct HeaderCase {
    const char* name;
    std::string text;
    bool read;
    std::vector<StageRange> ranges;
    int unclosedAt; // −1 when the header closes
};

// A "~" maximum is read as -1, and a step of 0 is kept as given. For "@(\"E\", 2, ~, 1", the step
// "1" sits at offset 13, so the unclosed place is 14, the end of the text; in the Cambridge text
// it is 31, the newline after the step.
const HeaderCase kHeaderCases[] = {
    {"one alternative", "@(\"Plain Bob\", 4, ~, 2) 'x' .", true, {{4, -1, 2}}, -1},
    {"alternatives over lines",
     "@(\"Two\", 4, 12, 2 |\n 5, ~, 0)\n'x' .",
     true,
     {{4, 12, 2}, {5, -1, 0}},
     -1},
    {"signs read as numbers", "@(\"S\",+6,~,+2)'x'.", true, {{6, -1, 2}}, -1},
    {"no closing bracket: just after the step", kUnclosedCambridge, true, {{6, -1, 2}}, 31},
    {"no closing bracket at the end of the text", "@(\"E\", 2, ~, 1", true, {{2, -1, 1}}, 14},
    {"no header", "'x16' .", false, {}, -1},
    {"minimum refused", "@(\"M\", 0, ~, 1) .", false, {}, -1},
    {"maximum below the minimum", "@(\"M\", 8, 6, 1) .", false, {}, -1},
    {"negative step", "@(\"M\", 6, ~, -2) .", false, {}, -1},
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, readsTheStagesAndWhereTheHeaderFailsToClose) {
    const HeaderCase& c = GetParam();
    const HeaderStages header = ReadHeaderStages(c.text);
    EXPECT_EQ(header.read, c.read);
    if (c.read) {
        EXPECT_EQ(header.ranges, c.ranges);
    }
    EXPECT_EQ(header.unclosedAt, c.unclosedAt);
}

// gtest takes only letters, digits and underscores in test names, so every other character becomes
// '_', e.g. "one alternative" becomes one_alternative.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The library's own methods: every header reads and closes, and allows the stages the
// interpreter accepts.
TEST(ReadHeaderStages, everyBundledMethodsHeaderReadsAndCloses) {
    int methods = 0;
    // Only .zelq files are read; each one's header must read and close, and for each stage from 3
    // to 16 the stages it allows must match the stages the interpreter runs without error 9, its
    // refusal by the header.
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_METHODS)) {
        if (entry.path().extension() != ".zelq")
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const HeaderStages header = ReadHeaderStages(text);
        EXPECT_TRUE(header.read) << entry.path();
        EXPECT_EQ(header.unclosedAt, -1) << entry.path();
        for (int stage = 3; stage <= 16; ++stage)
            EXPECT_EQ(AllowsStage(header.ranges, stage), RunExactly(text, stage).error != 9)
                << entry.path() << " on " << stage;
        ++methods;
    }
    // More than 20 methods must be seen, so an empty or wrong folder cannot pass with no checks at
    // all.
    EXPECT_GT(methods, 20);
}

TEST(AllowsStage, asTheInterpreterAcceptsOne) {
    // Stages 4, 6 and 12 come from the first range. With step 0 and no maximum, the second range
    // allows every stage from 7 up, so 7, 8, 9 and 40 pass. Stage 5 is odd for the first range and
    // below 7 for the second.
    const std::vector<StageRange> ranges{{4, 12, 2}, {7, -1, 0}};
    for (int stage : {4, 6, 12, 7, 8, 9, 40})
        EXPECT_TRUE(AllowsStage(ranges, stage)) << stage;
    for (int stage : {2, 3, 5, 1})
        EXPECT_FALSE(AllowsStage(ranges, stage)) << stage;
}

// An open range with step 1 or 0 reads "N or more". A closed range of five stages is written out
// in full, while 4 to 40 is cut to its first three stages and its last. For {4, 41, 4} the last
// stage reached is 40, not 41. Several ranges are joined by "or".
TEST(DescribeStages, inBells) {
    const struct {
        std::vector<StageRange> ranges;
        const char* words;
    } cases[] = {
        {{{6, -1, 2}}, "6, 8, 10 …"},         {{{5, -1, 1}}, "5 or more"},
        {{{5, -1, 0}}, "5 or more"},          {{{6, 6, 0}}, "6"},
        {{{4, 12, 2}}, "4, 6, 8, 10 and 12"}, {{{4, 40, 2}}, "4, 6, 8 … 40"},
        {{{4, 41, 4}}, "4, 8, 12 … 40"},      {{{4, -1, 2}, {5, 9, 2}}, "4, 6, 8 … or 5, 7 and 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeStages(c.ranges), c.words);
}

// The runs use only the stage asked for. Each failure carries the interpreter's error number and
// the offset where it stopped.
TEST(RunExactly, givesTheStagesOwnErrorAndPlace) {
    // The header's missing ")" sends the interpreter on to the loop's ")", and it stops at the
    // block's ")" on line 7 with no end command.
    const ExactRun unclosed = RunExactly(kUnclosedCambridge, 8);
    EXPECT_FALSE(unclosed.ok);
    EXPECT_EQ(unclosed.error, 0);
    EXPECT_EQ(unclosed.message, res::ZelqMessage(0));
    EXPECT_EQ(kUnclosedCambridge[unclosed.errorOffset], ')');
    // find gives the newline before the lone ")", so adding 1 lands on the ")" itself.
    EXPECT_EQ(unclosed.errorOffset, static_cast<int>(kUnclosedCambridge.find("\n)\n")) + 1);
    // No fallback: 7 is refused, not rung on 6.
    const ExactRun refused = RunExactly("@(\"Even\", 4, ~, 2) 'x' .", 7);
    EXPECT_EQ(refused.error, 9);
    EXPECT_FALSE(refused.ok);
    const ExactRun rung = RunExactly("@(\"Even\", 4, ~, 2) 'x' .", 6);
    EXPECT_TRUE(rung.ok);
    // A run that succeeds reports -1 as its error offset.
    EXPECT_EQ(rung.errorOffset, -1);
    const ExactRun unknown = RunExactly("@(\"Broken\", 2, ~, 1) 'x16' Q .", 6);
    EXPECT_EQ(unknown.error, 11);
    // Offset 27 is the "Q" after 'x16', the unknown command.
    EXPECT_EQ(unknown.errorOffset, 27);
}

} // namespace

// The interpreter: header, dispatch, Emit and finalisation, loops, Switch and mirror blocks,
// and the limits that keep runaway methods from hanging the caller.

#include "zelq/Zelq.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kProgramFlags = 49;       // cross "x", explicit place 1, explicit top place
// Prepended to most texts so the rows test commands alone. Its twelve characters are also the
// offset of the first command in the stripped text, which the stop-position and budget tests add
// to.
const std::string H = "@(\"T\",1,~,1)"; // accepts every stage

// What one run reports: the return of ProcessZelq, the code it leaves in m_nError, and the
// notation written. They are copied out so the object can be reused.
struct Outcome {
    int result;
    int error;
    std::string notation;
};

// Runs one attempt on the caller's object. The notation is cleared first so the outcome shows only
// this run, and the last argument stays false, the value the retry tests use for a first attempt.
Outcome Process(Zelq& zelq, const std::string& text, int stage, int flags = kProgramFlags,
                bool wide = false) {
    zelq.m_strText = text;
    zelq.m_strNotation.clear();
    const int result = zelq.ProcessZelq(stage, wide, flags, false);
    return {result, zelq.m_nError, zelq.m_strNotation};
}

// Uses a fresh Zelq, so no state from an earlier row reaches this one.
Outcome Process(const std::string& text, int stage, int flags = kProgramFlags, bool wide = false) {
    Zelq zelq;
    return Process(zelq, text, stage, flags, wide);
}

// One table row. `name` becomes the test's name through CaseName, so it must be a valid gtest name
// and unique within its table.
struct Case {
    const char* name;
    std::string text;
    int stage;
    int flags;
    int result;
    int error;
    std::string notation;
};

// Lets gtest print a failing parameter as its name rather than as a byte dump of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

class Interpreter : public testing::TestWithParam<Case> {};

// Each row runs on its own object. All three checks are EXPECT, so one failure still reports the
// other two values.
TEST_P(Interpreter, writesExpectedNotationAndCode) {
    const Case& c = GetParam();
    const Outcome run = Process(c.text, c.stage, c.flags);
    EXPECT_EQ(run.notation, c.notation);
    EXPECT_EQ(run.error, c.error);
    EXPECT_EQ(run.result, c.result);
}

// Header, scanning and dispatch.
const Case kHeaderCases[] = {
    {"emptyText", "", 6, 49, 0, 1, ""},
    {"blankText", " \r\n\t \v\f", 6, 49, 0, 1, ""},
    {"none", "@(\"None\",2,~,1).", 6, 49, 1, 0, ""},
    {"noHeader", "x@(\"T\",1,~,1)'x'.", 6, 49, 0, 10, ""},
    {"stepAcceptsMinimum", "@(\"Name\",4,~,2)'x'.", 4, 49, 1, 0, "x"},
    {"stepAcceptsNextStep", "@(\"Name\",4,~,2)'x'.", 6, 49, 1, 0, "x"},
    {"stepAcceptsEven", "@(\"Name\",4,~,2)'x'.", 8, 49, 1, 0, "x"},
    {"stepRefusesOdd", "@(\"Name\",4,~,2)'x'.", 5, 49, 0, 9, ""},
    {"belowMinimum", "@(\"Name\",4,~,2)'x'.", 2, 49, 0, 9, ""},
    {"aboveMaximum", "@(\"Name\",4,8,0)'x'.", 9, 49, 0, 9, ""},
    {"withinRange", "@(\"Name\",4,8,0)'x'.", 7, 49, 1, 0, "x"},
    {"zeroMinimum", "@(\"Name\",0,~,1).", 6, 49, 0, 3, ""},
    {"negativeMinimum", "@(\"Name\",-4,~,1).", 6, 49, 0, 3, ""},
    {"maximumBelowMinimum", "@(\"Name\",4,3,1).", 6, 49, 0, 4, ""},
    {"negativeStep", "@(\"Name\",4,~,-1).", 6, 49, 0, 5, ""},
    {"wordMaximumWithTilde", "@(\"Name\",4,many~,1)'x'.", 6, 49, 1, 0, "x"},
    {"zeroMaximumWithTilde", "@(\"Name\",4,0,~,1)'x'.", 6, 49, 1, 0, "x"},
    {"wordMaximumWithoutTilde", "@(\"Name\",4,many,1).", 6, 49, 0, 4, ""},
    {"alternativeInBody", "@(\"N\",4,4,0)'x'.|6,6,0)'14'.", 6, 49, 1, 0, "14"},
    {"firstAlternativeInBody", "@(\"N\",4,4,0)'x'.|6,6,0)'14'.", 4, 49, 1, 0, "x"},
    {"noAlternativeLeft", "@(\"N\",4,4,0|5,5,0)'x'.", 6, 49, 0, 9, ""},
    {"headerEndsEarly", "@(\"Name\",4,~", 6, 49, 0, 1, ""},
    {"unclosedName", "@(\"Name,4,~,1).", 6, 49, 0, 1, ""},
    {"unknownCommandLetter", H + "'x'A'x'.", 6, 49, 0, 11, "x"},
    {"unknownCommandBar", H + "|.", 6, 49, 0, 11, ""},
    {"unknownCommandHighByte", H + "\xE9.", 6, 49, 0, 11, ""},
    {"outerBracketEnds", H + "'x')'x'.", 6, 49, 0, 0, "x"},
    {"textEndsWithoutEnd", H + "'x'", 6, 49, 0, 1, "x"},
    {"semicolonEnds", H + "'x';Z", 6, 49, 1, 0, "x"},
    {"nestedComment", H + "{a{b}c}'x'.", 6, 49, 1, 0, "x"},
    {"commentWithQuotes", H + "{'}'x'.", 6, 49, 1, 0, "x"},
    {"unclosedComment", H + "'x'{a{b}c", 6, 49, 0, 1, "x"},
    {"commentAtEnd", H + "{a}", 6, 49, 0, 1, ""},
    {"verticalTabBetweenCommands", H + "\v'x'\f.", 6, 49, 1, 0, "x"},
};
// With minimum 4 and step 2, a stage passes when it is 4 plus whole steps: 8 = 4 + 2×2 passes,
// while 5 and 2 are refused. With step 0 any stage from minimum to maximum passes, so 7 is within
// 4..8. Alternatives after '|' are tried in turn, and notation written before a failing command
// stays.
INSTANTIATE_TEST_SUITE_P(Header, Interpreter, testing::ValuesIn(kHeaderCases), CaseName);

// Emit and finalisation, at stage 6 with the program's flags unless stated.
const Case kEmitCases[] = {
    {"expressionPlaces", H + "'x1[n]x1[n]'.", 6, 49, 1, 0, "x16x16"},
    {"braceExpression", H + "'x1{n}'.", 6, 49, 1, 0, "x16"},
    {"impliedFirstPlace", H + "'x4x'.", 6, 49, 1, 0, "x14x"},
    {"impliedTopPlace", H + "'x3x'.", 6, 49, 1, 0, "x36x"},
    {"noTopPlaceOnOddStage", H + "'x3x'.", 7, 49, 1, 0, "x3x"},
    {"crossesNormalised", H + "'-x'.", 6, 49, 1, 0, "xx"},
    {"upperCross", H + "'X.x'.", 6, 49, 1, 0, "x.x"},
    {"secondDotDropped", H + "'x..x'.", 6, 49, 1, 0, "x.x"},
    {"dotDroppedAcrossEmits", H + "'x.''.x'.", 6, 49, 1, 0, "x.x"},
    {"commaIgnored", H + "'14,36'.", 6, 49, 1, 0, "1436"},
    {"consecutiveEmitsOneChange", H + "'14''36'.", 6, 49, 1, 0, "1436"},
    {"evenFirstPlace", H + "'x6x'.", 6, 49, 1, 0, "x16x"},
    {"lowerCaseSymbols", H + "'x1e'.", 12, 49, 1, 0, "x1ET"},
    {"upperCaseSymbols", H + "'x1E'.", 12, 49, 1, 0, "x1ET"},
    {"otherCharactersSkipped", H + "'x(1)6 i'.", 6, 49, 1, 0, "x16"},
    {"dotChanges", H + "'34.16.56'.", 6, 49, 1, 0, "34.16.56"},
    {"impliedPlacesPerChange", H + "'3.4.5'.", 6, 49, 1, 0, "36.14.56"},
    {"noExplicitPlaces", H + "'x16x'.", 6, 1, 1, 0, "xx"},
    {"onlyPlaceOneKept", H + "'x1x'.", 6, 1, 1, 0, "x1x"},
    {"dashCross", H + "'x16x'.", 6, 0, 1, 0, "--"},
    {"dashCrossPlaceOne", H + "'x1x'.", 6, 0, 1, 0, "-1-"},
    {"upperCrossFlag", H + "'x14x'.", 6, 50, 1, 0, "X14X"},
    {"undefinedCrossStyle", H + "'-14-'.", 6, 51, 1, 0, "x14x"},
    {"onlyFirstPlaceFlag", H + "'x3x'.", 6, 17, 1, 0, "x3x"},
    {"onlyTopPlaceFlag", H + "'x4x'.", 6, 33, 1, 0, "x4x"},
    {"wideAboveStage33", H + "'x1[n]'.", 36, 49, 1, 0, "x{1}{36}"},
    {"wideImpliedPlaces", H + "'x[4]x[3]'.", 36, 49, 1, 0, "x{1}{4}x{3}{36}"},
    {"wideTopPlaceRemoved", H + "'x[n-1][n]'.", 36, 1, 1, 0, "x{35}"},
    {"narrowPlaceAbove33", H + "'[35]'.", 8, 49, 1, 0, "{35}"},
    {"narrowEvenPlaceAbove33", H + "'[40]'.", 8, 49, 1, 0, "{1}{40}"},
    {"bellThirtyThree", H + "'1[33]'.", 33, 49, 1, 0, "1Z"},
    {"expressionError", H + "'x''x[n/0]'.", 6, 49, 0, 2, "x"},
    {"placeZeroRefused", H + "'x''[n-6]'.", 6, 49, 0, 2, "x"},
    {"negativePlaceRefused", H + "'x''x{-1}'.", 6, 49, 0, 2, "x"},
    {"unclosedExpression", H + "'x''x[n", 6, 49, 0, 1, "x"},
    {"unclosedEmit", H + "'x''x16", 6, 49, 0, 1, "x"},
};
// With flags 49, a change lacking place 1 gets it, and at an even stage one lacking the top place
// gets that too. So at stage 6 'x4x' writes x14x and 'x3x' writes x36x, while at stage 7 x3x
// stays. Above 33 bells every place is braced, as in x{1}{36}. A failing expression ends the run
// but keeps earlier emits.
INSTANTIATE_TEST_SUITE_P(Emit, Interpreter, testing::ValuesIn(kEmitCases), CaseName);

// At stage 6 the loop runs i = 1..2 (n/2-1 = 2), so the block writes and records x,16,x,16,x.
// '1[n]' writes 16 outside it, and '/' writes the record reversed before '12': x16x16x 16 x16x16x
// 12.
const std::string kMirrorText = H + "\\(!(1,n/2-1,1,'x1[n]')'x')'1[n]'/'12'.";

// Loops, Switch and mirror blocks.
const Case kStructureCases[] = {
    {"loopUp", H + "!(2,6,2,'x1[i]').", 6, 49, 1, 0, "x12x14x16"},
    {"loopDown", H + "!(6,2,-2,'x1[i]').", 6, 49, 1, 0, "x16x14x12"},
    {"loopZeroStep", H + "!(1,2,0,'x').", 6, 49, 0, 8, ""},
    {"loopFourDeep", H + "!(1,1,1,!(1,1,1,!(1,1,1,!(1,1,1,'x')))).", 6, 49, 0, 7, ""},
    {"loopThreeDeep", H + "!(1,1,1,!(2,2,1,!(3,3,1,'[i][j][k]')))'.[i+j+k+1]'.", 6, 49, 1, 0,
     "1236.16"},
    {"loopBodyFails", H + "!(1,2,1,'x'Z).", 6, 49, 0, 11, "xx"},
    {"loopNoPass", H + "!(3,1,1,'x')'14'.", 6, 49, 1, 0, "14"},
    {"loopNoPassFirstBracket", H + "!(3,1,1,!(1,2,1,'x'))'14'.", 6, 49, 0, 0, ""},
    {"loopEndCommand", H + "!(1,3,1,'x'.).", 6, 49, 1, 6, "xxx"},
    {"loopAtTopOfRange", H + "!(2147483646,2147483647,1,'x').", 6, 49, 1, 0, "xx"},
    {"loopAtBottomOfRange", H + "!(-2147483647,-2147483648,-1,'x').", 6, 49, 1, 0, "xx"},
    {"loopHugeStep", H + "!(0,2147483647,2147483647,'x').", 6, 49, 1, 0, "xx"},
    {"loopBadExpression", H + "!(1,n/0,1,'x').", 6, 49, 0, 2, ""},
    {"loopMissingComma", H + "!(1,2)", 6, 49, 0, 1, ""},
    {"switchFirst", "@(\"T\",5,~,2|4,~,2)%('3.1','x14').", 5, 49, 1, 0, "3.1"},
    {"switchSecond", "@(\"T\",5,~,2|4,~,2)%('3.1','x14').", 6, 49, 1, 0, "x14"},
    {"switchThird", "@(\"T\",4,4,0|5,5,0|6,6,0)%('12', '34', 'x16')'.'.", 6, 49, 1, 0, "x16."},
    {"switchMissingQuote", "@(\"T\",5,~,2|4,~,2)%(x14).", 6, 49, 0, 12, ""},
    {"switchFirstTakesAnyOpening", "@(\"T\",5,~,2|4,~,2)%(x14).", 5, 49, 0, 1, ""},
    {"switchTooFewItems", "@(\"T\",5,~,2|4,~,2)%('3.1').", 6, 49, 0, 1, ""},
    {"mirrorStage6", kMirrorText, 6, 49, 1, 0, "x16x16x16x16x16x12"},
    {"mirrorStage8", kMirrorText, 8, 49, 1, 0, "x18x18x18x18x18x18x18x12"},
    {"mirrorShorthand", kMirrorText, 6, 53, 1, 0, "&x16x16x16 +12"},
    {"mirrorEmptyItem", H + "\\('1x')'x'/.", 6, 1, 1, 0, "1xxx1"},
    {"mirrorEndInsideBlock", H + "\\('x'.'14'/.", 6, 49, 1, 0, "x14x"},
    {"mirrorNestedStopsRecording", H + "\\('12'\\('34')'56')'x'/.", 6, 49, 1, 0, "123456x3412"},
    {"mirrorBlockError", H + "\\('x'Z)'14'.", 6, 49, 0, 11, "x"},
    {"mirrorInLoop", H + "!(1,2,1,\\('3')'x'/'.').", 6, 49, 1, 0, "36x36.36x36."},
};
// Counters stop without wrapping at either end of the int range: !(0,2147483647,2147483647,…)
// passes at 0 and 2147483647 only, writing xx. A zero step or a fourth nesting level writes
// nothing, and a start past the end makes no pass. %(...) takes the item numbered like the
// accepting alternative, so stage 6 takes 'x14' under 5,~,2|4,~,2.
INSTANTIATE_TEST_SUITE_P(Structure, Interpreter, testing::ValuesIn(kStructureCases), CaseName);

// The '~' maximum reads back as -1. The second run on the same object overwrites the fields: stage
// 6 is not 5 plus whole steps of 2, so alternative 2 accepts and its range is stored.
TEST(InterpreterHeader, readsNameAndRangeOfAcceptingAlternative) {
    Zelq zelq;
    Process(zelq, "@(\"None\",2,~,1).", 6);
    EXPECT_EQ(zelq.m_strName, "None");
    EXPECT_EQ(zelq.m_nMinStage, 2);
    EXPECT_EQ(zelq.m_nMaxStage, -1);
    EXPECT_EQ(zelq.m_nStageStep, 1);
    EXPECT_EQ(zelq.m_nAlternative, 1);

    EXPECT_EQ(Process(zelq, "@(\"Name\",5,~,2|4,9,2).", 6).result, 1);
    EXPECT_EQ(zelq.m_nAlternative, 2);
    EXPECT_EQ(zelq.m_nMinStage, 4);
    EXPECT_EQ(zelq.m_nMaxStage, 9);
}

// Both alternatives refuse stage 6: it is below 8, and 6 − 5 is not a multiple of 2. The fields
// hold the values of the second one read.
TEST(InterpreterHeader, refusalLeavesLastAlternativeRead) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, "@(\"Name\",8,~,2|5,7,2).", 6).error, Zelq::kStageRefused);
    EXPECT_EQ(zelq.m_nMinStage, 5);
    EXPECT_EQ(zelq.m_nMaxStage, 7);
    EXPECT_EQ(zelq.m_nStageStep, 2);
}

// The name and numbers are read after blanks are stripped, so "Plain Bob" reads as PlainBob and "1
// 2" as 12.
TEST(InterpreterHeader, blanksInsideNameAndNumbersAreIgnored) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, "@( \"Plain Bob\" , 1 2 ,\n~ , 2 ).", 12).result, 1);
    EXPECT_EQ(zelq.m_strName, "PlainBob");
    EXPECT_EQ(zelq.m_nMinStage, 12);
}

// A twenty-digit minimum stops at the int maximum rather than wrapping, so stage 6 lies below it
// and is refused.
TEST(InterpreterHeader, hugeNumbersAreClamped) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, "@(\"N\",99999999999999999999,~,1).", 6).error, Zelq::kStageRefused);
    EXPECT_EQ(zelq.m_nMinStage, 2147483647);
}

// The first call, at stage 7, is refused by the minimum of 8 but has already stripped the blanks
// from m_strText. The retry at 8, with the last argument true, runs on that stripped text, while
// m_strSource keeps the text as given and m_nLength matches the stripped length.
TEST(InterpreterEntry, retryKeepsTheSourceAsFirstSupplied) {
    Zelq zelq;
    const std::string text = "@(\"T\", 8, ~, 2)\r\n'x 1 [n]'\t.\n";
    zelq.m_strText = text;
    EXPECT_EQ(zelq.ProcessZelq(7, false, kProgramFlags, false), 0);
    EXPECT_EQ(zelq.m_strText, "@(\"T\",8,~,2)'x1[n]'.");
    EXPECT_EQ(zelq.ProcessZelq(8, false, kProgramFlags, true), 1);
    EXPECT_EQ(zelq.m_strSource, text);
    EXPECT_EQ(zelq.m_strNotation, "x18");
    EXPECT_EQ(zelq.m_nLength, static_cast<int>(zelq.m_strText.size()));
}

// Wide mode comes from the argument, or from the stage alone: 33 bells still writes narrow, with Z
// for place 33, and 34 switches to braces.
TEST(InterpreterEntry, wideModeOnRequestAndAbove33) {
    EXPECT_EQ(Process(H + "'x16x'.", 6, kProgramFlags, true).notation, "x{1}{6}x");
    EXPECT_EQ(Process(H + "'x1[n]'.", 33).notation, "x1Z");
    EXPECT_EQ(Process(H + "'x1[n]'.", 34).notation, "x{1}{34}");
}

// A run that fails inside a loop must leave nothing behind. The next text succeeds on the same
// object, and finalisation leaves m_nPos at 0.
TEST(InterpreterEntry, eachCallStartsFromFreshRunState) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, H + "!(1,2,1,'x'Z)", 6).error, Zelq::kUnknownCommand);
    const Outcome again = Process(zelq, H + "'[n]'.", 6);
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.result, 1);
    EXPECT_EQ(again.notation, "16");
    EXPECT_EQ(zelq.m_nPos, 0);
}

// m_nStopPos: where scanning stopped, in the stripped text, kept although finalisation moves
// m_nPos back to 0. A failing command leaves it on the character that failed.
TEST(InterpreterEntry, stopPositionIsWhereScanningStopped) {
    // Positions count characters after blanks are stripped. H is 12 characters and 'x16' adds 5,
    // so the Q sits at 17 in both of the first two texts. The zero step is found at 12 + 7 = 19,
    // on the comma that follows it.
    struct StopCase {
        std::string text; // as stored; the position counts in the stripped text
        int stage;
        int error;
        int stopPos;
    };
    const StopCase cases[] = {
        {H + "'x16'Q.", 6, Zelq::kUnknownCommand, 17},       // on the Q
        {H + " 'x16'\n  Q .", 6, Zelq::kUnknownCommand, 17}, // blanks do not count
        {"x.", 6, Zelq::kHeaderMissing, 0},
        {"@(\"A\",4,~,2)'x'.", 5, Zelq::kStageRefused, -1}, // somewhere in the header
        {H + "'x16'", 6, Zelq::kEndOfText, 17},             // at the end of the text
        {H + "!(1,2,0,'x').", 6, Zelq::kZeroLoopStep, 19},  // after the step
    };
    for (const StopCase& c : cases) {
        Zelq zelq;
        const Outcome outcome = Process(zelq, c.text, c.stage);
        EXPECT_EQ(outcome.result, 0) << c.text;
        EXPECT_EQ(outcome.error, c.error) << c.text;
        // -1 marks a row whose stop position is only checked to lie within the text.
        if (c.stopPos >= 0) {
            EXPECT_EQ(zelq.m_nStopPos, c.stopPos) << c.text;
        }
        EXPECT_GE(zelq.m_nStopPos, 0) << c.text;
        EXPECT_LE(zelq.m_nStopPos, zelq.m_nLength) << c.text;
    }
    // Here the end command is the '.' at 12 + 3 = 15, and m_nStopPos must index it.
    Zelq zelq; // a successful run stops on its end command
    ASSERT_EQ(Process(zelq, H + "'x'.", 6).result, 1);
    EXPECT_EQ(zelq.m_strText[zelq.m_nStopPos], '.');
}

// The first run records x14 in a block it never reflects. The second run on the same object
// reflects nothing and leaves the stack empty, so the record does not survive between runs.
TEST(InterpreterMirror, itemsOfAnEarlierRunAreNotReflected) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, H + "\\('x14').", 6).notation, "x14");
    EXPECT_EQ(Process(zelq, H + "'12'/.", 6).notation, "12");
    EXPECT_TRUE(zelq.m_mirror.empty());
}

TEST(InterpreterMirror, retryAtALowerStageReflectsOnlyItsOwnItems) {
    // At 20 bells the place 20 - n is 0, so the run fails after its block; the retry at 19
    // bells, as the program makes it, must not reflect the items written for 20.
    Zelq zelq;
    // At 19 bells the block writes x and 1 with place n, and the middle change is place 1. '/'
    // then writes the block's two changes reversed, giving x.1H.1.1H.x.
    zelq.m_strText = H + "\\('x.1[n]')'.[20-n].'/.";
    EXPECT_EQ(zelq.ProcessZelq(20, false, kProgramFlags, false), 0);
    EXPECT_EQ(zelq.m_nError, Zelq::kEvaluatorError);
    EXPECT_EQ(zelq.ProcessZelq(19, false, kProgramFlags, true), 1);
    EXPECT_EQ(zelq.m_strNotation, "x.1H.1.1H.x");
}

// With flags 53 the reflection is written as & and + around the block's output, not as its items,
// and the recorded items are dropped all the same.
TEST(InterpreterMirror, shorthandEmptiesTheStackWithoutWritingIt) {
    Zelq zelq;
    EXPECT_EQ(Process(zelq, H + "\\('x14')/.", 6, 53).notation, "&x14 +");
    EXPECT_TRUE(zelq.m_mirror.empty());
}

// Each of the 900 passes writes a 1000-place change and a '.', 1001 characters, so the block alone
// writes 900,900 characters. Writing all of that again would pass the output limit.
TEST(InterpreterMirror, mirrorCommandChecksRoomBeforeWriting) {
    std::string places;
    for (int i = 0; i < 100; ++i) {
        places += "1234567890";
    }
    // The block writes and records about 900 KB; its reflection would pass the output limit.
    const Outcome run = Process(H + "\\(!(1,900,1,'" + places + "''.'))'x'/.", 10);
    EXPECT_EQ(run.error, Zelq::kOutputTooLong);
    EXPECT_EQ(run.result, 0);
    // The 'x' after the block is written, and nothing of the refused reflection, so the length is
    // 900 × 1001 + 1.
    EXPECT_EQ(run.notation.size(), 900u * (places.size() + 1) + 1);
    EXPECT_EQ(run.notation.back(), 'x');
}

// Methods that ask for billions of items or passes stop with the output-limit code in
// bounded time and memory.
struct RunawayCase {
    const char* name;
    std::string body;
};

std::ostream& operator<<(std::ostream& out, const RunawayCase& c) {
    return out << c.name;
}

// Each body asks for about 2^31 passes. Bodies that write nothing, such as comments, empty emits
// or failing commands, must still end with the limit code rather than their own, so an empty or
// failing pass cannot run on unchecked.
const RunawayCase kRunaways[] = {
    {"oneLoop", "!(1,2147483647,1,'x')."},
    {"threeLoops", "!(1,2147483647,1,!(1,2147483647,1,!(1,2147483647,1,'x16')))."},
    {"expressionPlaces", "!(1,2147483647,1,'x1[n]')."},
    {"wholeRange", "!(-2147483648,2147483647,1,)."},
    {"commentBody", "!(1,2147483647,1,{c})."},
    {"emptyEmitBody", "!(1,2147483647,1,'')."},
    {"failingBody", "!(1,2147483647,1,Z)."},
    {"failingNestedLoop", "!(1,2147483647,1,!(1,1,0,'x'))."},
    {"mirrorBlock", "\\(!(1,2147483647,1,'x'))/."},
    {"mirrorCommand", "\\('x')!(1,2147483647,1,\\('12')/)."},
    {"switchSkipping", "!(1,2147483647,1,%('1','2'))."},
};

class InterpreterRunaway : public testing::TestWithParam<RunawayCase> {};

TEST_P(InterpreterRunaway, stopsWithOutputLimitCode) {
    Zelq zelq;
    // Stage 6 is below the first alternative's minimum of 7, so the second accepts, and
    // switchSkipping takes its second item.
    const Outcome run = Process(zelq, "@(\"T\",7,~,1|1,~,1)" + GetParam().body, 6);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.error, Zelq::kOutputTooLong);
    // Output may run past kOutputLimit before the check stops it; the test allows up to four times
    // that, and the mirror record has its own cap.
    EXPECT_LE(run.notation.size(), 4u * Zelq::kOutputLimit);
    EXPECT_LE(zelq.m_mirror.size(), static_cast<std::size_t>(Zelq::kMirrorLimit));
}

// Names each row as Table/InterpreterRunaway.stopsWithOutputLimitCode/<name>.
INSTANTIATE_TEST_SUITE_P(Table, InterpreterRunaway, testing::ValuesIn(kRunaways),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InterpreterLimits, aCommentCostsAStepACharacterAndStopsWhereTheBudgetEnds) {
    Zelq zelq;
    // Runs an unclosed comment, so the run ends at the end of the text, and returns the budget
    // left at that point.
    const auto stepsLeft = [&](const std::string& comment) {
        Process(zelq, H + "{" + comment + "}", 6);
        EXPECT_EQ(zelq.m_nError, Zelq::kEndOfText) << comment;
        return zelq.m_nStepsLeft;
    };
    const int empty = stepsLeft("");
    // Every character inside the comment costs one step, nested braces included: "a{b{c}d}e" is 9
    // characters and costs 9 more steps than the empty comment.
    for (const std::string& comment :
         {std::string("c"), std::string("a{b{c}d}e"), std::string("{}{}"), std::string(1000, 'c')})
        EXPECT_EQ(empty - stepsLeft(comment), static_cast<int>(comment.size())) << comment;

    // Past the budget, with or without nested braces: after the '{' the empty comment left
    // `empty` steps and two more for its '}' and the end, each a character further on.
    for (const std::string& filler : {std::string("c"), std::string("c{c}")}) {
        std::string comment;
        // Built to at least kStepLimit characters with no closing brace, so the budget runs out
        // inside the comment whatever the nesting.
        while (comment.size() < static_cast<std::size_t>(Zelq::kStepLimit))
            comment += filler;
        Process(zelq, H + "{" + comment, 6);
        EXPECT_EQ(zelq.m_nError, Zelq::kOutputTooLong);
        // The budget ends at exactly zero, not below it.
        EXPECT_EQ(zelq.m_nStepsLeft, 0);
        EXPECT_EQ(zelq.m_nStopPos, static_cast<int>(H.size()) + empty + 2) << filler;
    }
}

// A method of realistic size must stay inside every limit: 100 bells, two outer passes of 100
// inner passes, each with a mirrored block.
TEST(InterpreterLimits, largeRealisticMethodStaysWithinTheLimits) {
    // Two leads on 100 bells with every place given by an expression: 20,000 places.
    const Outcome run =
        Process(H + "!(1,2,1,!(1,n,1,'x1[n]'\\(!(1,n/2,1,'[2*i-1][2*i]')'.')'x'/))'12'.", 100);
    EXPECT_EQ(run.error, 0);
    EXPECT_EQ(run.result, 1);
}

} // namespace

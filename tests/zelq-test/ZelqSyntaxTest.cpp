// Syntax colouring of Zelq lines and bracket matching. Expected classes are written one letter
// per character: . plain, H header, C command, Q quoted notation, E expression, 0 number,
// V variable, # comment.

#include "tools/zelq-test/core/ZelqSyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelqtest;

namespace {

std::string Codes(const std::vector<Syntax>& syntax) {
    static constexpr char kCodes[] = ".HCQE0V#";
    std::string codes;
    for (Syntax s : syntax)
        codes += kCodes[static_cast<int>(s)];
    return codes;
}

// Classifies the lines in order, each starting where the one above left off.
std::vector<std::string> ClassifyLines(const std::vector<std::string>& lines) {
    std::vector<std::string> codes;
    LineState state;
    for (const std::string& line : lines) {
        // Through the packed form, as the editor keeps it between lines.
        LineState carried = LineState::Unpack(state.Pack());
        EXPECT_EQ(carried, state);
        codes.push_back(Codes(ClassifyLine(line, carried)));
        state = carried;
    }
    return codes;
}

struct LinesCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> codes;
};

const LinesCase kCases[] = {
    {"header", {R"(@("Bob", 4, ~, 2 | 5, ~, 2))"}, {R"(HHHHHHHH.0H.HH.0.H.0H.HH.0H)"}},
    {"emit with an expression", {"'x1[n-1]'"}, {"QQQEVE0EQ"}},
    {"brace expression in a quote is no comment", {"'{n}2'"}, {"QEVEQQ"}},
    {"commands and a comment", {"\\( %('x','') ) / . {end}"}, {"CC.CCQQQCQQC.C.C.C.#####"}},
    {"nested comment over two lines", {"{ a { b }", " c } '1'"}, {"#########", "####.QQQ"}},
    {"quote over two lines", {"'x1", "2' ."}, {"QQQ", "QQ.C"}},
    {"loop bounds, then the body as commands",
     {"!(1, (n-1)/2, 1, 'x')"},
     {"CC0C.EVE0EE0C.0C.QQQC"}},
    {"hexadecimal and variables in bounds", {"!(0x1F, k*2, I, '.')"}, {"CC0000C.VE0C.VC.QQQC"}},
    {"header over lines",
     {"@(\"Long", "Name\", 6,", "~, 0)  'x'"},
     {"HHHHHHH", "HHHHHH.0H", "HH.0H..QQQ"}},
};

TEST(ClassifyLine, table) {
    for (const LinesCase& c : kCases) {
        EXPECT_EQ(ClassifyLines(c.lines), c.codes) << c.name;
    }
}

TEST(ClassifyLine, deepCommentsSurviveThePackedState) {
    std::string opens(40, '{');
    LineState state;
    ClassifyLine(opens, state);
    EXPECT_EQ(state.commentDepth, 40);
    LineState carried = LineState::Unpack(state.Pack());
    const std::vector<Syntax> codes = ClassifyLine(std::string(40, '}') + "'x'", carried);
    EXPECT_EQ(Codes(codes), std::string(40, '#') + "QQQ");
    EXPECT_EQ(LineState::Unpack(-1), LineState{}); // a line with no state yet: the start
}

TEST(MatchingBracket, table) {
    struct Case {
        const char* text;
        int pos;
        int partner;
    };
    const Case cases[] = {
        {"!(1,(2),'x')", 1, 11}, {"!(1,(2),'x')", 11, 1}, {"!(1,(2),'x')", 4, 6}, {"'[n]'", 1, 3},
        {"{a{b}c}", 0, 6},       {"{a{b}c}", 4, 2},       {"((", 0, -1},          {"x", 0, -1},
        {"()", 5, -1},           {"([)]", 0, 2}, // each kind counts only its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchingBracket(c.text, c.pos), c.partner) << c.text << " at " << c.pos;
}

} // namespace

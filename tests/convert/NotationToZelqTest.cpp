// The converter from standard place notation: what the interpreter makes of its methods, the
// header it writes, and the faults it names.

#include "notation/convert/NotationToZelq.h"
#include "zelq/Zelq.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kOutputFlags = 49; // as the program runs methods

// The place notation the interpreter writes for `text` at `stage`, or "error N".
std::string Interpret(const std::string& text, int stage) {
    Zelq zelq;
    zelq.m_strText = text;
    if (zelq.ProcessZelq(stage, false, kOutputFlags, false) == 0) {
        return "error " + std::to_string(zelq.m_nError);
    }
    return zelq.m_strNotation;
}

std::string Convert(const std::string& notation, int stage, const std::string& name = "") {
    std::string error;
    const auto text = notation::ZelqFromNotation(notation, stage, name, error);
    return text ? *text : "fault: " + error;
}

struct Conversion {
    const char* notation;
    int stage;
    const char* rung; // the interpreter's notation for the converted method
};

class ConvertedNotation : public testing::TestWithParam<Conversion> {};

TEST_P(ConvertedNotation, ringsAsWritten) {
    const Conversion& c = GetParam();
    EXPECT_EQ(Interpret(Convert(c.notation, c.stage), c.stage), c.rung)
        << Convert(c.notation, c.stage);
}

const std::string kCambridgeMinor = "x36x14x12x36x14x56x14x36x12x14x36x12";

INSTANTIATE_TEST_SUITE_P(
    Forms, ConvertedNotation,
    testing::Values(
        // The Central Council form, with and without the external places.
        Conversion{"-36-14-12-36-14-56,12", 6, kCambridgeMinor.c_str()},
        Conversion{"-3-4-2-3-4-5,2", 6, kCambridgeMinor.c_str()},
        Conversion{"x36x14x12x36x14x56x14x36x12x14x36x12", 6, kCambridgeMinor.c_str()},
        Conversion{"X36X14X12X36X14X56,12", 6, kCambridgeMinor.c_str()},
        // The older form: & mirrored, + as it stands, blocks apart with a comma or a blank.
        Conversion{"&-36-14-12-36-14-56,+12", 6, kCambridgeMinor.c_str()},
        Conversion{"&x3x4x2x3x4x5 +2", 6, kCambridgeMinor.c_str()},
        Conversion{"+12&x16x16x16", 6, "12x16x16x16x16x16x"},
        // Odd stages: dots between changes that make places, kept across the halves.
        Conversion{"3.1.7.3.1.3,1", 7, "3.1.7.3.1.3.1.3.7.1.3.1"},
        Conversion{"3,3.1.3", 3, "3.3.1.3.1.3"},
        Conversion{"3.1.3.3.1.3,1", 3, "3.1.3.3.1.3.1.3.3.1.3.1"},
        Conversion{"5.1.5.1.5,125", 5, "5.1.5.1.5.1.5.1.5.125"},
        // A half of one change, lower-case symbols, and places above 9.
        Conversion{"-,12", 2, "x12"}, Conversion{"x1t,1t", 12, "x1Tx1T"},
        Conversion{"-30-14-1250-36-1470-58-16-70-18-90,12", 10,
                   "x30x14x1250x36x1470x58x16x70x18x90x18x70x16x58x1470x36x1250x14x30x12"}));

struct Fault {
    const char* notation;
    int stage;
    const char* message;
};

class MalformedNotation : public testing::TestWithParam<Fault> {};

TEST_P(MalformedNotation, isNamedWithItsPosition) {
    const Fault& f = GetParam();
    EXPECT_EQ(Convert(f.notation, f.stage), std::string("fault: ") + f.message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedNotation,
    testing::Values(
        Fault{"-37", 6, "position 3: place 7 is above the stage of 6 bells"},
        Fault{"-36-E", 10, "position 5: place E (11) is above the stage of 10 bells"},
        Fault{"-63", 6, "position 3: places out of order: 3 after 6"},
        Fault{"-33", 6, "position 3: place 3 repeated"},
        Fault{"-13", 6, "position 3: places 1 and 3 leave an odd number of bells between them"},
        Fault{"3.-", 5,
              "position 3: a cross on an odd number of bells leaves one bell without a partner"},
        Fault{"-36/14", 6, "position 4: '/' is not a bell"},
        Fault{"-3i", 6, "position 3: 'i' is not a bell"},
        Fault{"-3\x01", 6, "position 3: byte 0x01 is not a bell"},
        Fault{",12", 6, "position 1: empty block"}, Fault{"-36-14,", 6, "position 7: empty block"},
        Fault{"&-36,&", 6, "position 6: empty block"}, Fault{"&+12", 6, "position 1: empty block"},
        Fault{"-36,-14,12", 6, "position 8: a second comma"},
        Fault{"", 6, "position 1: no changes"}, Fault{" . ", 6, "position 1: no changes"},
        Fault{"-36", 1, "the stage must be from 2 to 33 bells"},
        Fault{"-36", 34, "the stage must be from 2 to 33 bells"}));

TEST(ConvertedHeader, acceptsExactlyTheStage) {
    const std::string text = Convert("-36-14-12-36-14-56,12", 6, "Cambridge Surprise Minor");
    EXPECT_EQ(text, "@(\"Cambridge Surprise Minor\", 6, 6, 0)\n"
                    "{ Cambridge Surprise Minor on 6 bells, from the place notation "
                    "-36-14-12-36-14-56,12 }\n"
                    "\\( 'x36x14x12x36x14x' ) '56' /\n"
                    "'12'\n"
                    ".\n");
    for (int stage : {4, 5, 7, 8})
        EXPECT_EQ(Interpret(text, stage), "error 9") << stage;
}

TEST(ConvertedHeader, nameCannotBreakTheText) {
    // A quotation mark would end the name, braces the comment, and a '|' would be read as a
    // further header alternative when a wider window asks for more bells.
    const std::string text = Convert("-16,12", 6, "Odd \"Name\" {with} | bar\n");
    EXPECT_EQ(text.substr(0, text.find('\n')), "@(\"Odd Name {with} | bar \", 6, 6, 0)");
    const std::string rest = text.substr(text.find('\n'));
    EXPECT_EQ(rest.find_first_of("{}|"), 1u) << rest; // only the comment's own opening brace
    EXPECT_EQ(Interpret(text, 6), "x16x12");
}

TEST(ConvertedHeader, defaultNameIsTheNotation) {
    EXPECT_EQ(Convert("-16 , 12", 6).substr(0, 24), "@(\"-16 , 12\", 6, 6, 0)\n{");
}

TEST(ConvertedHeader, longNameIsCutOnACharacterBoundary) {
    // 240 bytes would end inside the 120th é; the cut keeps the header valid UTF-8.
    std::string name = "a", kept = "a";
    for (int k = 0; k < 200; ++k)
        name += "\xC3\xA9"; // é, two bytes
    for (int k = 0; k < 119; ++k)
        kept += "\xC3\xA9";
    const std::string text = Convert("-16,12", 6, name);
    EXPECT_EQ(text.substr(0, text.find('\n')), "@(\"" + kept + "\", 6, 6, 0)");
}

TEST(ConvertedText, tooLongForTheProgramIsRefused) {
    std::string notation;
    while (notation.size() < 40000)
        notation += "-16";
    EXPECT_EQ(Convert(notation, 6, "Long"),
              "fault: the method would be longer than the 32767 bytes Vantrel reads");
}

} // namespace

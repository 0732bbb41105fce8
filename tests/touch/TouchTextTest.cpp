// The touch language: what it accepts, and where it says a text goes wrong.
#include "tests/touch/TouchFixture.h"
#include "touch/Ring.h"
#include "touch/TouchFile.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

// The changes rung, as "x.14.x…", or "name:line:column: message".
std::string Rung(const std::string& text) {
    // A text that does not read returns the reader's message as it is, already in
    // "name:line:column: message" form. One that reads but fails to ring returns Where's message
    // built from the TextError.
    std::string error;
    const std::optional<Touch> touch =
        ReadTouch(text, "t.touch", testing::LibraryImporter(), error);
    if (!touch)
        return error;
    std::string rows;
    TextError at;
    Row before = Rounds(touch->stage);
    if (!Ring(
            *touch,
            [&](const Row& row, std::string_view) {
                // Rows are joined by single spaces with none before the first, so each expected
                // string lists the rows after rounds in order.
                rows += (rows.empty() ? "" : " ") + RowText(row);
                before = row;
            },
            at))
        return Where("t.touch", at);
    return rows;
}

TEST(TouchText, GoodTexts) {
    // Each pair is a text and the rows it rings. For example, on four bells x swaps both pairs,
    // 1234 to 2143, and 14 keeps places 1 and 4 and swaps the middle pair, 2143 to 2413.
    const std::pair<const char*, const char*> cases[] = {
        // Blocks: "-" and "x" cross, "." separates, implied external places are made.
        {"4 bells\nprove +x.14", "2143 2413"},
        {"4 bells; prove +-4", "2143 2413"},
        {"4 bells\nprove &x.1", "2143 2413 4231"},
        {"4 bells\nprove +X3", "2143 1243"},
        // Repeats, with and without a space, of names and groups; comments anywhere.
        {"4 bells // Minimus\na = +x\nprove 2a, 2 (+14)", "2143 1234 1324 1234"},
        {"4 bells\nprove 3(+x.14)", "2143 2413 4231 4321 3412 3142"},
        // Line breaks inside brackets join lines.
        {"4 bells\nprove 2(+x,\n  +14)", "2143 2413 4231 4321"},
        // Without "prove" the first definition is proved; names are case sensitive.
        {"4 bells\nA = +x\na = +14\n", "2143"},
        // Explicit definitions win over calling positions and the method's leads.
        {"6 bells\nimport \"Plain Bob Minor\"\nH = +x\nprove H", "214365"},
        {"6 bells\nimport \"Plain Bob Minor\"\np = +x\nprove p", "214365"},
        {"6 bells\n2 extents; 2 rows\nprove +x.x", "214365 123456"},
        // A title names the touch and rings nothing.
        {"4 bells\ntitle \"2 Minimus\"\nprove +x.14", "2143 2413"},
    };
    // The text is streamed on failure so the failing case is named in the output.
    for (const auto& [text, rows] : cases)
        EXPECT_EQ(Rung(text), rows) << text;
}

TEST(TouchText, ErrorsSayTheLineAndColumn) {
    const std::pair<const char*, const char*> cases[] = {
        {"6 bells\nprove 2(+x, +14", "t.touch:2:16: \")\" expected"},
        {"6 bells\nprove (((+x)\n\n", "t.touch:2:13: \")\" expected"},
        {"6 bells\nprove +x.14)", "t.touch:2:12: the statement should end here"},
        {"prove +x", "t.touch:1:1: the number of bells is not given (for example \"6 bells\")"},
        {"6 bells\n7 bells", "t.touch:2:1: the number of bells is given twice"},
        {"2 bells", "t.touch:1:1: a touch is rung on 3 to 33 bells"},
        {"6 bulls", "t.touch:1:3: \"bells\", \"extents\" or \"rows\" expected"},
        {"6 bells\nprove +x.17", "t.touch:2:11: place 7 is not a place on 6 bells"},
        {"5 bells\nprove +x", "t.touch:2:8: a cross is not a change on an odd number of bells"},
        {"6 bells\nprove +x.24.x", "t.touch:2:10: places 2 and 4 leave an odd number of bells "
                                   "between them"},
        {"6 bells\nprove +x..14", "t.touch:2:10: a place expected"},
        {"6 bells\nprove +", "t.touch:2:8: a change expected"},
        {"6 bells\nprove q", "t.touch:2:7: \"q\" is not defined"},
        {"6 bells\nprove p", "t.touch:2:7: \"p\" is not defined (import a method to have p, b "
                             "and s)"},
        {"6 bells\nprove WH", "t.touch:2:7: \"WH\" is not defined (calling positions need an "
                              "imported method)"},
        {"6 bells\nimport \"Plain Bob Minor\"\nprove N", "t.touch:3:7: calling position N is "
                                                         "not on 6 bells"},
        {"6 bells\nimport \"Nothing\"", "t.touch:2:8: \"Nothing\": not in the test's table"},
        {"6 bells\nimport Plain", "t.touch:2:8: the method's name in quotes expected"},
        {"6 bells\nimport \"Plain", "t.touch:2:14: the closing quote is missing"},
        {"6 bells\ntitle Plain", "t.touch:2:7: the title in quotes expected"},
        {"6 bells\ntitle \"a\"\ntitle \"b\"", "t.touch:3:1: the title is given twice"},
        {"6 bells\na = a, +x", "t.touch:2:1: \"a\" is defined in terms of itself"},
        {"6 bells\na = b\nb = 2(a)", "t.touch:2:1: \"a\" is defined in terms of itself"},
        {"6 bells\na = +x\na = +x", "t.touch:3:1: \"a\" is defined twice"},
        {"6 bells\nprove 0(+x)", "t.touch:2:7: a piece is repeated 1 to 1000000 times"},
        {"6 bells\nprove 3", "t.touch:2:8: a name, a block of changes or \"(\" expected"},
        {"6 bells\nprove +x % 2", "t.touch:2:10: \"%\" is not understood here"},
        {"6 bells\nprove +x\x01", "t.touch:2:9: \"\\x01\" is not understood here"},
        {"6 bells", "t.touch:1:1: nothing to prove: write \"prove\" and the touch"},
        {"6 bells\n720 rows\nprove +x.14", "t.touch:2:1: the touch has 2 rows, not 720"},
        {"6 bells\nprove 1000000(1000000(+x.x))",
         "t.touch:2:23: the touch is longer than 4000000 rows"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(Rung(text), message) << text;
}

// After "prove " fills columns 1 to 6, column 107 is the 101st bracket, so the reader refuses the
// bracket that goes one level past a hundred.
TEST(TouchText, NestingAndEmptyRepeatsStopWithinBounds) {
    // Brackets too deep for the reader's stack, and repeats of pieces that ring nothing, end
    // with a message rather than a crash or a wait.
    EXPECT_EQ(Rung("6 bells\nprove " + std::string(5000, '(')),
              "t.touch:2:107: brackets are nested too deeply");
    std::string many = "6 bells\na = +x.x\n";
    for (int k = 0; k < 40; ++k)
        many += "prove 1000000(a)\n";
    EXPECT_EQ(Rung(many), "t.touch:4:1: only one touch can be proved");
    // Two rows repeated a million times three deep is far past the 4000000-row bound in the errors
    // above. Only the words "longer than" are matched, not the position.
    EXPECT_NE(Rung("6 bells\nprove 1000000(1000000(1000000(+x.x)))").find("longer than"),
              std::string::npos);
}

// A missing file gives the whole message with the system's reason. For the empty device and a
// directory only the prefix is matched, leaving the reason's wording open. The empty importer is
// enough, since nothing gets as far as an import.
TEST(TouchText, FilesAreReadThroughTheBoundedReader) {
    std::string error;
    EXPECT_FALSE(ReadTouchFile("/no/such.touch", {}, error));
    EXPECT_EQ(error, "/no/such.touch: cannot read the touch file: No such file or directory");
    EXPECT_FALSE(ReadTouchFile("/dev/null", {}, error));
    EXPECT_NE(error.find("/dev/null: cannot read the touch file: "), std::string::npos);
    EXPECT_FALSE(ReadTouchFile("/tmp", {}, error));
    EXPECT_NE(error.find("/tmp: cannot read the touch file: "), std::string::npos);
}

} // namespace
} // namespace touch

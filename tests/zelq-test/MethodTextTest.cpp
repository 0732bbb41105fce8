// What of a method file the editor shows as it is: the reasons a file opens read-only, and the
// line ends written back.

#include "tools/zelq-test/core/MethodText.h"

#include <gtest/gtest.h>

#include <string>

using zelqtest::FileBytes;
using zelqtest::IsUtf8;
using zelqtest::LineEnds;
using zelqtest::ShowMethodText;

TEST(MethodText, utf8IsCheckedAsTheStandardHasIt) {
    const struct {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"plain", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x94", true}, // two, three and four bytes
        {"caf\xE9", false},                                  // Latin-1
        {"\xC0\xAF", false},                                 // overlong "/"
        {"\xE0\x80\xAF", false},                             // overlong, three bytes
        {"\xED\xA0\x80", false},                             // a surrogate
        {"\xF4\x90\x80\x80", false},                         // past U+10FFFF
        {"\xE2\x82", false},                                 // cut short
        {"\x80", false},                                     // a lone continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}

// A file longer than the limit, cut inside a character, is only longer: it is still UTF-8.
TEST(MethodText, aCharacterCutAtTheLimitIsNotTakenForBadText) {
    const std::string bytes = std::string(9, 'a') + "\xE2\x82\xAC" + "more";
    const zelqtest::MethodText text = ShowMethodText(bytes, 10);
    EXPECT_EQ(text.text, std::string(9, 'a'));
    ASSERT_EQ(text.notShown.size(), 1u);
    EXPECT_EQ(text.notShown[0],
              "the file is longer than 10 bytes; only its first 10 bytes are shown");
    // At the limit exactly, nothing is missing; a file that itself ends inside a character is
    // not UTF-8.
    EXPECT_TRUE(ShowMethodText(std::string(10, 'a'), 10).notShown.empty());
    const zelqtest::MethodText ends = ShowMethodText(bytes.substr(0, 10), 10);
    ASSERT_EQ(ends.notShown.size(), 1u);
    EXPECT_NE(ends.notShown[0].find("not UTF-8"), std::string::npos);
}

TEST(MethodText, lineEndsAreKeptOrNamed) {
    const zelqtest::MethodText crlf = ShowMethodText("a\r\nb\r\n", 100);
    EXPECT_TRUE(crlf.notShown.empty());
    EXPECT_EQ(crlf.lineEnds, LineEnds::CrLf);
    EXPECT_EQ(crlf.text, "a\nb\n");
    EXPECT_EQ(FileBytes(crlf.text, crlf.lineEnds), "a\r\nb\r\n");
    EXPECT_EQ(FileBytes("a\nb", LineEnds::Lf), "a\nb");

    const zelqtest::MethodText cr = ShowMethodText("a\rb\r", 100);
    EXPECT_EQ(cr.text, "a\nb\n");
    ASSERT_EQ(cr.notShown.size(), 1u);
    EXPECT_NE(cr.notShown[0].find("CR line ends"), std::string::npos);

    const zelqtest::MethodText mixed = ShowMethodText("a\r\nb\n", 100);
    ASSERT_EQ(mixed.notShown.size(), 1u);
    EXPECT_NE(mixed.notShown[0].find("mixes CR and LF"), std::string::npos);
}

TEST(MethodText, everyReasonIsGiven) {
    const zelqtest::MethodText text =
        ShowMethodText(std::string("caf\xE9\r\n\0rest", 10) + "x", 10);
    ASSERT_EQ(text.notShown.size(), 3u);
    EXPECT_NE(text.notShown[0].find("longer than 10 bytes"), std::string::npos);
    EXPECT_NE(text.notShown[1].find("zero byte"), std::string::npos);
    EXPECT_NE(text.notShown[2].find("not UTF-8"), std::string::npos);
    EXPECT_EQ(text.lineEnds, LineEnds::CrLf);
}

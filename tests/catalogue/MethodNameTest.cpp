// The header name within the first 999 bytes, and files that must never block or crash it.

#include "notation/catalogue/MethodName.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One start of a file and what GetMethodName should make of it; `expected` is only compared when
// `found` is true, because a refused file's name is not checked.
struct NameCase {
    const char* label;
    std::string bytes;    // start of the file
    bool found;           // a name is found
    const char* expected; // the name when found
};

// Building the string from the array and its length keeps embedded zero bytes that construction
// from a plain `const char*` would stop at; `N - 1` drops only the literal's own terminator.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1); // embedded zero bytes included
}

// Puts `before` spaces ahead of the header, so its last byte lands at a chosen offset:
// `Padded(993, "@(\"ab\"")` is 993 + 6 = 999 bytes, so the closing quote is byte 999, and with 994
// spaces it becomes byte 1000.
std::string Padded(std::size_t before, const std::string& header) {
    return std::string(before, ' ') + header;
}

// The name is the first quoted text after an `@` that is followed by `(`, with spaces allowed
// between them; quotes or parens before the `@` do not count, and the closing quote must fall
// within the first 999 bytes.
const NameCase kNameCases[] = {
    {"plain", "@(\"Plain Bob\",4,~,1).", true, "Plain Bob"},
    {"empty name", "@(\"\",2,~,1).", true, ""},
    {"text before header", "comment\n@ ( \"Stedman\" ,5)", true, "Stedman"},
    {"quote before at is skipped", "\"x\" @(\"Grandsire\")", true, "Grandsire"},
    {"paren before at is skipped", "( \"x\" @ (\"Kent\")", true, "Kent"},
    {"non-ASCII", "@(\"Cambridge \xc3\xa9\")", true, "Cambridge \xc3\xa9"},
    {"no closing quote", "@(\"Plain Bob,4,~,1).", false, ""},
    {"no quote", "@(None,4)", false, ""},
    {"no paren", "@\"None\"", false, ""},
    {"no at", "(\"None\")", false, ""},
    {"empty file", "", false, ""},
    {"binary",
     Bytes("\x7f"
           "ELF\0\0\x01@\0(\0\"\xff\xfe"),
     false, ""},
    {"closing quote is byte 999", Padded(993, "@(\"ab\""), true, "ab"},
    {"closing quote is byte 1000", Padded(994, "@(\"ab\""), false, ""},
    {"header after 999 bytes", Padded(1000, "@(\"ab\")"), false, ""},
};

class MethodNameCases : public ::testing::TestWithParam<NameCase> {};

// Writes the case's bytes in binary mode so zero and high bytes reach the file unchanged; `name`
// starts as "unchanged" so a found name must have been written by the call.
TEST_P(MethodNameCases, GetMethodName_findsTheFirstQuotedNameAfterAtAndParen) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("method.zelq").toStdString();
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    std::string name = "unchanged";
    ASSERT_EQ(GetMethodName(path, name), GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(name, GetParam().expected);
    }
}

// Test names may hold only letters, digits and underscores, so each other label character becomes
// `_`; "closing quote is byte 999" runs as `closing_quote_is_byte_999`.
INSTANTIATE_TEST_SUITE_P(Headers, MethodNameCases, ::testing::ValuesIn(kNameCases),
                         [](const auto& test) {
                             std::string label = test.param.label;
                             for (char& c : label) {
                                 // The cast keeps `std::isalnum` off negative `char` values, which
                                 // it does not accept.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return label;
                         });

// A fifo with no writer or an endless device like `/dev/zero` would hang a plain open-and-read, so
// the five-second bound on the whole test shows each was refused without blocking.
TEST(MethodName, GetMethodName_refusesWhatIsNotARegularFile) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe.zelq").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string name;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(GetMethodName(fifo, name));                     // no writer: would block if opened
    EXPECT_FALSE(GetMethodName("/dev/zero", name));              // endless device
    EXPECT_FALSE(GetMethodName(dir.path().toStdString(), name)); // directory
    EXPECT_FALSE(GetMethodName(dir.filePath("missing").toStdString(), name));
    EXPECT_FALSE(GetMethodName("", name));
    // A path with an embedded zero byte must be refused as given, not shortened at the zero to a
    // shorter path.
    EXPECT_FALSE(GetMethodName(std::string("a\0b", 3), name));
    const std::string method = dir.filePath("method.zelq").toStdString();
    std::ofstream(method, std::ios::binary) << "@(\"Bob\",6)";
    // Cut at its zero byte, this path would name the readable method file just written, so a true
    // result would show the path had been shortened.
    EXPECT_FALSE(GetMethodName(method + std::string("\0b", 2), name)); // not method.zelq itself
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MethodName, GetMethodName_readsOnlyTheStartOfAHugeFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("huge.zelq").toStdString();
    std::ofstream(path, std::ios::binary) << "@(\"Huge\",6)";
    // `4LL << 30` is 4 × 2^30 bytes; extending with `truncate` makes the file that size without
    // writing the data, and the name at its start must still be found.
    ASSERT_EQ(::truncate(path.c_str(), 4LL << 30), 0); // 4 GiB, sparse
    std::string name;
    EXPECT_TRUE(GetMethodName(path, name));
    EXPECT_EQ(name, "Huge");
}

TEST(MethodName, GetMethodName_unreadableFileGivesNoName) {
    // Root passes the permission check, so with `chmod` 0 the file would still be readable and the
    // test would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("locked.zelq").toStdString();
    std::ofstream(path, std::ios::binary) << "@(\"Locked\",6)";
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    std::string name;
    EXPECT_FALSE(GetMethodName(path, name));
}

} // namespace

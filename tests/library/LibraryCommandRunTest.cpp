// vantrel --import-library and --find as the program runs them, in a data folder of the test's
// own: a query with no word is refused as an empty one is, a title's tab or line break cannot
// break the one line a method, and a failed write is never reported as an import.

#include "library/LibraryCommand.h"
#include "tests/library/LibraryFixture.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

struct Ran {
    int exit = -1;
    std::string out, err;
};

// `vantrel ARGUMENTS…` through the library's modes, its output caught.
Ran Vantrel(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "vantrel");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Ran run;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.exit = library::RunLibraryCommand(int(arguments.size()), argv.data()).value_or(-1);
    run.out = ::testing::internal::GetCapturedStdout();
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

std::string Data(const char* name) {
    return std::string(fixture::kLibraryData) + '/' + name;
}

class LibraryCommandRun : public ::testing::Test {
protected:
    void SetUp() override { UseDataFolder(m_dir.path()); }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }
    static void UseDataFolder(const QString& folder) { qputenv("XDG_DATA_HOME", folder.toUtf8()); }

    QTemporaryDir m_dir;
};

// Each has no letter or digit, so no word: it would list the whole library.
const char* const kWordless[] = {".*", "[", " ", "!?", "\xff\xfe", "'", "-- --"};

TEST_F(LibraryCommandRun, aQueryWithNoWordIsRefusedAsAnEmptyOneIs) {
    ASSERT_EQ(Vantrel({"--import-library", Data("small.xml")}).exit, 0);
    const Ran empty = Vantrel({"--find", ""});
    EXPECT_EQ(empty.exit, 2);
    EXPECT_EQ(empty.err, "vantrel: --find needs a word of a title to look for (see vantrel "
                         "--help)\n");
    for (const char* query : kWordless) {
        const Ran run = Vantrel({"--find", query});
        EXPECT_EQ(run.exit, empty.exit) << query;
        EXPECT_EQ(run.err, empty.err) << query;
        EXPECT_EQ(run.out, "") << query;
    }
    EXPECT_EQ(Vantrel({"--find", "!camb?"}).exit, 0); // a word among the marks is a query
}

TEST_F(LibraryCommandRun, tabsLineBreaksAndBackslashesInTitlesAreEscaped) {
    const QString xml = m_dir.filePath(QStringLiteral("odd-titles.xml"));
    const QByteArray method = "<notation>x16x16x16,12</notation><leadHead>135264</leadHead>";
    ASSERT_TRUE(fixture::Write(
        xml, fixture::CouncilXml(
                 "<methodSet><properties><stage>6</stage><classification>Bob</classification>"
                 "<lengthOfLead>12</lengthOfLead></properties>"
                 "<method><title>Tab&#9;Stop Bob Minor</title>" +
                 method + "</method><method><title>Line&#10;Break Bob Minor</title>" + method +
                 "</method><method><title>Back\\slash Bob Minor</title>" + method +
                 "</method></methodSet>")));
    ASSERT_EQ(Vantrel({"--import-library", xml.toStdString()}).exit, 0);
    const Ran run = Vantrel({"--find", "bob"});
    EXPECT_EQ(run.exit, 0) << run.err;
    QStringList lines = QString::fromStdString(run.out).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"Back\\\\slash Bob Minor\t6\tBob\t12\t135264",
                                  "Line\\nBreak Bob Minor\t6\tBob\t12\t135264",
                                  "Tab\\tStop Bob Minor\t6\tBob\t12\t135264"}));
}

// The index on a real full disk: the import fails, says why and says nothing of methods
// imported; the library imported before is still found.
TEST_F(LibraryCommandRun, anImportThatCannotWriteTheIndexFailsAndTheOldLibraryStays) {
    SmallDisk disk(SmallDisk::Full, 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    UseDataFolder(QString::fromStdString(disk.Path()));
    ASSERT_EQ(Vantrel({"--import-library", Data("small.xml")}).exit, 0);
    disk.Fill();
    const Ran run = Vantrel({"--import-library", Data("malformed-notation.xml")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("imported from"), std::string::npos) << run.err;
    const Ran find = Vantrel({"--find", "camb"});
    EXPECT_EQ(find.exit, 0) << find.err;
    EXPECT_EQ(find.out, "Cambridge Surprise Minor\t6\tSurprise\t24\t156342\n");
}

} // namespace

/*
 * Checks how practice results are written to files: the blow-by-blow CSV text and its file writer,
 * and the history file that entries are appended to and read back from. Each test works in its own
 * folder under the system temp path, named from the process id and test name, and the folder is
 * removed before and after the test. Results are compared as exact text by reading whole files
 * back with Slurp, or through ReadHistory for parsed entries.
 */
#include "practice/Report.h"

#include "common/SafeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace practice {
namespace {

// A file that cannot be opened gives no characters, so this returns an empty string rather than
// failing.
std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class PracticeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("practice-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears leftovers from an earlier run; the folder is not created here, so each test
        // that writes must create it first.
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(PracticeFiles, blowsCsvHasTheColumnsAndLeavesAMissedBlowEmpty) {
    // Traced through the expected text: the second and third values show one higher (1 to 2, 2 to
    // 3), true is H and false B, and error is struck minus expected, 1340.24 - 1318.66 = 21.58
    // shown as 21.6. A missed blow leaves both struck and error cells empty.
    Blow struck{3, 1, 2, true, 1318.66, 1340.24, false};
    Blow missed{4, 1, 2, false, 1650.0, std::nullopt, false};
    Blow early{5, 1, 1, true, 2000.0, 1995.96, false};
    EXPECT_EQ(BlowsCsv({struck, missed, early}),
              "row,bell,place,stroke,expected_ms,struck_ms,error_ms\n"
              "3,2,3,H,1318.7,1340.2,21.6\n"
              "4,2,3,B,1650.0,,\n"
              "5,2,2,H,2000.0,1996.0,-4.0\n");
    std::string error;
    const std::string path = (m_dir / "report.csv").string();
    std::filesystem::create_directories(m_dir);
    ASSERT_TRUE(WriteBlowsCsv(path, {struck}, error)) << error;
    EXPECT_EQ(Slurp(path), BlowsCsv({struck}));
    // WriteBlowsCsv does not make the missing "none" folder, so this fails and fills error.
    EXPECT_FALSE(WriteBlowsCsv((m_dir / "none" / "report.csv").string(), {struck}, error));
    EXPECT_FALSE(error.empty());
}

// Appending keeps every line before, makes the folder, and reads back; a file with another
// first line is no history and is left as it was.
TEST_F(PracticeFiles, historyAppendsKeepsOldLinesAndRefusesOtherFiles) {
    const std::string path = (m_dir / "data" / kHistoryFile).string();
    StrokeScore all;
    all.blows = 120;
    all.missed = 2;
    all.meanMs = 4.25;
    all.sdMs = 18.5;
    all.rmsMs = 19.0;
    HistoryEntry first = MakeHistoryEntry("Plain Bob Minor", 6, {1}, all);
    // The comma and quotes in the method name must survive a write and read back, and bells {4, 5}
    // read back as "5+6".
    HistoryEntry second = MakeHistoryEntry("Stedman, Doubles \"x\"", 5, {4, 5}, all);
    second.sdMs = 12;
    second.stopped = true;
    std::string error;
    // A history from before "ended" was kept takes the new header, its lines read as stood.
    std::filesystem::create_directories(m_dir / "data");
    // Seeds the older header with a line lacking the last column; after two appends the header is
    // the new one and the file holds 4 lines, header plus three entries.
    ASSERT_TRUE(
        files::WriteWholeFile(path,
                              std::string(kFirstHistoryHeader) +
                                  "\n2026-12-01 10:00,Plain Bob Minor,6,2,60,0,1.0,2.0,3.0\n",
                              error));
    ASSERT_TRUE(AppendHistory(path, first, error)) << error;
    ASSERT_TRUE(AppendHistory(path, second, error)) << error;
    const std::string text = Slurp(path);
    EXPECT_EQ(text.rfind(kHistoryHeader, 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    // Values are written to one decimal, 4.25 as 4.2, and a finished entry ends in "stood".
    EXPECT_NE(text.find(",Plain Bob Minor,6,2,120,2,4.2,18.5,19.0,stood\n"), std::string::npos)
        << text;
    const std::vector<HistoryEntry> read = ReadHistory(path, error);
    ASSERT_EQ(read.size(), 3u) << error;
    EXPECT_EQ(read[0].blows, 60);
    EXPECT_FALSE(read[0].stopped);
    EXPECT_FALSE(read[1].stopped);
    EXPECT_EQ(read[2].method, "Stedman, Doubles \"x\"");
    EXPECT_EQ(read[2].bells, "5+6");
    EXPECT_EQ(read[2].sdMs, 12);
    EXPECT_TRUE(read[2].stopped);
    // Sixteen characters matches the "2026-12-01 10:00" form of the seeded line.
    EXPECT_EQ(read[1].date.size(), 16u) << read[1].date;

    const std::string other = (m_dir / "other.csv").string();
    ASSERT_TRUE(files::WriteWholeFile(other, "a,b\n1,2\n", error));
    // The first line "a,b" is not the history header, so nothing is written.
    EXPECT_FALSE(AppendHistory(other, first, error));
    EXPECT_NE(error.find("not a practice history"), std::string::npos) << error;
    EXPECT_EQ(Slurp(other), "a,b\n1,2\n");

    // None yet is no error; a folder in its place is.
    EXPECT_TRUE(ReadHistory((m_dir / "none.csv").string(), error).empty());
    error.clear();
    // The temp folder itself is passed as the history path.
    EXPECT_FALSE(AppendHistory(m_dir.string(), first, error));
    EXPECT_FALSE(error.empty());
}

// A history the user made read-only is theirs to keep: refused, never renamed over.
TEST_F(PracticeFiles, aReadOnlyHistoryIsRefusedAndKept) {
    const std::string path = (m_dir / kHistoryFile).string();
    std::filesystem::create_directories(m_dir);
    const std::string kept = std::string(kHistoryHeader) + "\n";
    std::string error;
    ASSERT_TRUE(files::WriteWholeFile(path, kept, error)) << error;
    // Read-only for every class, so the append must stop with that exact message and leave the
    // text as it was.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    EXPECT_FALSE(AppendHistory(path, MakeHistoryEntry("Plain Bob Minor", 6, {1}, {}), error));
    EXPECT_EQ(error, "it is read-only");
    EXPECT_EQ(Slurp(path), kept);
}

} // namespace
} // namespace practice

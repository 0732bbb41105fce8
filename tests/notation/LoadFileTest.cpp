// Loading method files through the interpreter, with real files in a temporary folder and the
// catalogue in a temporary configuration directory.
#include "notation/PlaceNotation.h"
#include "res/Messages.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kData = VANTREL_TEST_DATA;

std::string NotationFile(const char* name) {
    return kData + "/notation/" + name;
}

class LoadFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Writes `bytes` to a file in the temporary folder and gives its path.
    std::string WriteMethod(const std::string& name, const std::string& bytes) {
        std::string path = m_folder.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir m_folder;
    CPlaceNotation m_notation;
};

struct FallbackCase {
    const char* file; // method file in tests/data/notation
    int fitting;      // bells that fit: the stage asked for first
    int result;       // LoadFile's result
    int stage;        // m_nStage afterwards
    int lastRun;      // stage of the last interpreter run
};

// clang-format off
const FallbackCase kFallbackCases[] = {
    {"odd-stages.zelq",   20, 1, 19, 19},  // 20 refused, 19 accepted
    {"odd-stages.zelq",   19, 1, 19, 19},  // accepted at once
    {"every-fourth.zelq", 20, 1, 18, 18},  // 20, 19 refused; 19 - (13 mod 4) = 18
    {"every-fourth.zelq", 16, 1, 14, 14},
    {"every-fourth.zelq", 7,  1, 6,  6},   // 6 is the second run
    {"up-to-eight.zelq",  20, 1, 4,  4},   // step 0: the minimum
    {"up-to-eight.zelq",  8,  1, 8,  8},
    {"thirty-up.zelq",    20, 0, 19, 19},  // below the minimum: no third run
    {"no-end.zelq",       20, 0, 19, 19},  // fails on every stage tried
};
// clang-format on

class StageFallback : public LoadFileTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(StageFallback, lowersTheStageAsTheHeaderRequires) {
    const FallbackCase& c = GetParam();
    m_notation.m_nStage = c.fitting;
    EXPECT_EQ(m_notation.LoadFile(NotationFile(c.file)), c.result);
    EXPECT_EQ(m_notation.m_nStage, c.stage);
    EXPECT_EQ(m_notation.m_zelq.m_nStage, c.lastRun);
    if (c.result != 0) {
        ASSERT_FALSE(m_notation.m_changes.empty());
        EXPECT_EQ(m_notation.m_changes.back(), CPlaceNotation::kEndOfList);
        EXPECT_GT(m_notation.m_changes.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, StageFallback, ::testing::ValuesIn(kFallbackCases));

TEST_F(LoadFileTest, plainBobOnSevenRingsOnSix) {
    m_notation.m_nStage = 7;
    ASSERT_EQ(m_notation.LoadFile(kData + "/methods/plain-bob-minor.zelq"), 1);
    EXPECT_EQ(m_notation.m_nStage, 6);
    EXPECT_EQ(m_notation.m_zelq.m_strNotation, "x16x16x16x16x16x12");
    const std::vector<int> lead = {0, -1, 1, 6, -1, 0, -1, 1, 6, -1, 0, -1, 1, 6, -1,
                                   0, -1, 1, 6, -1, 0, -1, 1, 6, -1, 0, -1, 1, 2, -2};
    EXPECT_EQ(m_notation.m_changes, lead);
    // The source keeps the text as read, blanks and line breaks included.
    EXPECT_NE(m_notation.m_zelq.m_strSource.find("\n'12'\n"), std::string::npos);
}

TEST_F(LoadFileTest, failedRunKeepsThePreviousList) {
    m_notation.m_nStage = 20;
    ASSERT_EQ(m_notation.LoadFile(NotationFile("odd-stages.zelq")), 1);
    const std::vector<int> before = m_notation.m_changes;
    m_notation.m_nStage = 20;
    EXPECT_EQ(m_notation.LoadFile(NotationFile("no-end.zelq")), 0);
    EXPECT_EQ(m_notation.m_changes, before);
}

// The method text ends at 32767 bytes: an end command at index 32766 is read, at 32767 not.
TEST_F(LoadFileTest, readsTheFirst32767Bytes) {
    const std::string head = "@(\"Long\",2,~,1)'x'";
    auto method = [&](std::size_t endAt) {
        std::string text = head + std::string(endAt - head.size(), ' ') + ".";
        return text + std::string(40000 - text.size(), ' ');
    };
    m_notation.m_nStage = 6;
    EXPECT_EQ(m_notation.LoadFile(WriteMethod("fits.zelq", method(32766))), 1);
    EXPECT_EQ(m_notation.m_zelq.m_strSource.size(), 32767u);
    m_notation.m_nStage = 6;
    EXPECT_EQ(m_notation.LoadFile(WriteMethod("cut.zelq", method(32767))), 0);
}

TEST_F(LoadFileTest, textEndsAtTheFirstZeroByte) {
    m_notation.m_nStage = 6;
    std::string bytes = std::string("@(\"Zero\",2,~,1)'x'") + '\0' + ".";
    EXPECT_EQ(m_notation.LoadFile(WriteMethod("zero.zelq", bytes)), 0);
    EXPECT_EQ(m_notation.m_zelq.m_strSource, "@(\"Zero\",2,~,1)'x'");
}

TEST_F(LoadFileTest, emptyFileFailsWithTheInterpretersCode) {
    m_notation.m_nStage = 6;
    EXPECT_EQ(m_notation.LoadFile(WriteMethod("empty.zelq", "")), 0);
    EXPECT_EQ(m_notation.m_zelq.m_nError, 1);
}

// Unreadable files fail with their own message and the path in the error pane, never with
// the message of the method loaded before.
class UnreadableFile : public LoadFileTest {
protected:
    void ExpectUnreadable(const std::string& path) {
        m_notation.m_nStage = 6;
        ASSERT_EQ(m_notation.LoadFile(NotationFile("no-end.zelq")), 0);
        ASSERT_NE(m_notation.m_zelq.m_nError, res::kUnreadableFileError);
        EXPECT_EQ(m_notation.LoadFile(path), 0);
        EXPECT_EQ(m_notation.m_zelq.m_nError, res::kUnreadableFileError);
        EXPECT_EQ(res::ZelqMessage(m_notation.m_zelq.m_nError), "Cannot read the method file.");
        EXPECT_EQ(m_notation.m_zelq.m_strSource, path);
    }
};

TEST_F(UnreadableFile, missing) {
    ExpectUnreadable(m_folder.path().toStdString() + "/gone.zelq");
}

TEST_F(UnreadableFile, emptyPath) {
    ExpectUnreadable("");
}

TEST_F(UnreadableFile, directory) {
    ExpectUnreadable(m_folder.path().toStdString());
}

TEST_F(UnreadableFile, device) {
    ExpectUnreadable("/dev/zero");
}

// A FIFO with no writer would hold a plain open for ever; the load must return at once.
TEST_F(UnreadableFile, fifoDoesNotBlock) {
    const std::string path = m_folder.path().toStdString() + "/pipe.zelq";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ExpectUnreadable(path);
}

// A zero byte would end the path early, at a file it does not name.
TEST_F(UnreadableFile, pathWithAZeroByte) {
    const std::string path = WriteMethod("ok.zelq", "@(\"Ok\",2,~,1)'x'.");
    ExpectUnreadable(path + std::string("\0.zelq", 6));
}

TEST_F(UnreadableFile, permissionDenied) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the super-user";
    }
    const std::string path = WriteMethod("locked.zelq", "@(\"Locked\",2,~,1)'x'.");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ExpectUnreadable(path);
}

// Load finds the file by the catalogue index alone, in the Methods key.
class CatalogueLoad : public LoadFileTest {
protected:
    void SetUp() override {
        LoadFileTest::SetUp();
        ASSERT_TRUE(m_config.IsValid());
        CRegistry methods;
        methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey,
                     platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        methods.Entry("1").SetText(kData + "/methods/plain-bob-minor.zelq");
        methods.Entry("2").SetText(NotationFile("odd-stages.zelq"));
    }

    TempConfigDir m_config;
};

TEST_F(CatalogueLoad, byIndexNotByName) {
    m_notation.m_nStage = 8;
    EXPECT_EQ(m_notation.Load("Odd Stages", 1), 1);
    EXPECT_EQ(m_notation.m_zelq.m_strName, "PlainBob");
    EXPECT_EQ(m_notation.m_nStage, 8);
    m_notation.m_nStage = 8;
    EXPECT_EQ(m_notation.Load("Plain Bob", 2), 1);
    EXPECT_EQ(m_notation.m_nStage, 7);
}

TEST_F(CatalogueLoad, missingIndexFails) {
    m_notation.m_nStage = 8;
    EXPECT_EQ(m_notation.Load("Plain Bob", 3), 0);
    EXPECT_EQ(m_notation.m_zelq.m_nError, res::kUnreadableFileError);
}

TEST_F(CatalogueLoad, noneInOtherCaseIsACatalogueName) {
    m_notation.m_nStage = 8;
    EXPECT_EQ(m_notation.Load("none", 0), 0);
    EXPECT_EQ(m_notation.m_nEntries, 0);
}

TEST_F(CatalogueLoad, loadingNeverWritesTheCatalogue) {
    const std::string before = m_config.ReadFile();
    m_notation.m_nStage = 8;
    m_notation.Load("Plain Bob", 1);
    m_notation.Load("Gone", 9);
    EXPECT_EQ(m_config.ReadFile(), before);
}

} // namespace

/*
 * Tests the layer check on two trees: the project's own, held to cmake/layers.txt, and a small one
 * that the fixture writes to a temporary folder for each test. SetUp writes a table and five
 * headers that keep their layers, so each case adds one file with one include and expects at most
 * that one fault. Faults reads the table afresh on every call, so a file a case writes or removes
 * shows at once.
 */
#include "tests/map/LayerCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using layers::CheckIncludes;
using layers::LayerTable;
using layers::ReadLayerTable;

namespace {

// The build supplies the source root as VANTREL_SOURCE_DIR; without that definition this file does
// not compile.
const fs::path kRoot = VANTREL_SOURCE_DIR;

// Puts each fault on its own line in a failure message; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The project's own tree, held to its own table.
TEST(LayerCheckTest, theTreeKeepsItsLayers) {
    const LayerTable table = ReadLayerTable(kRoot / "cmake/layers.txt");
    // A table with faults of its own stops the test here, before includes are checked against it.
    ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
    const std::vector<std::string> faults =
        CheckIncludes(kRoot, table, {"app", "common", "zelq", "tools"});
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small tree of our own making, where each case adds one file with one include.
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "layers-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and returns null on failure, so afterwards
        // pattern holds the new folder's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // colour and notation share rank 50, "-" lists nothing, the shell's "app" covers every
        // folder under app, and the last line names Version.h as generated.
        Write("cmake/layers.txt", "# a comment line\n"
                                  "common        0   -\n"
                                  "app/colour    50  -      # trailing words are comments\n"
                                  "app/notation  50  common\n"
                                  "app/braid     60  app/notation common\n"
                                  "app/shell     70  app common\n"
                                  "generated Version.h\n");
        Write("common/Bells.h", "#pragma once\n");
        Write("app/colour/Colour.h", "#pragma once\n");
        // Includes are written from app ("notation/Notation.h") as well as from the root
        // ("common/Bells.h"), so the check must resolve both forms.
        Write("app/notation/Notation.h", "#pragma once\n#include \"common/Bells.h\"\n");
        Write("app/braid/Braid.h", "#pragma once\n#include \"notation/Notation.h\"\n");
        Write("app/shell/Frame.h", "#pragma once\n#include \"braid/Braid.h\"\n");
    }
    // Removes the whole tree, including any file a failed case left behind.
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((m_root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next read.
        std::ofstream(m_root / path) << text;
    }
    std::vector<std::string> Faults() {
        const LayerTable table = ReadLayerTable(m_root / "cmake/layers.txt");
        EXPECT_TRUE(table.errors.empty()) << Joined(table.errors);
        // tests stays outside the checked folders, so tests/Fixture.h is never checked itself but
        // can still be included.
        return CheckIncludes(m_root, table, {"app", "common"});
    }

    fs::path m_root;
};

TEST_F(LayerFixture, aTreeThatKeepsItsLayersPasses) {
    EXPECT_TRUE(Faults().empty()) << Joined(Faults());
}

struct IncludeCase {
    const char* file;     // added to the tree
    const char* include;  // its one include
    const char* expected; // the fault, or "" for none
};

TEST_F(LayerFixture, eachWrongIncludeIsNamedWithItsLine) {
    const IncludeCase cases[] = {
        // The model reaching up into the main window.
        {"app/braid/Step.cpp", "shell/Frame.h",
         "app/braid/Step.cpp:2: includes app/shell/Frame.h, layer app/shell (70) above its own, "
         "app/braid (60)"},
        // The same rank but not in its list.
        {"app/colour/Space.cpp", "notation/Notation.h",
         "app/colour/Space.cpp:2: includes app/notation/Notation.h: app/colour may not include "
         "app/notation (cmake/layers.txt)"},
        // Lower, but not in its list: "-" allows nothing else.
        {"app/colour/Line.cpp", "common/Bells.h",
         "app/colour/Line.cpp:2: includes common/Bells.h: app/colour may not include common"},
        {"app/braid/Walk.cpp", "braid/Missing.h",
         "app/braid/Walk.cpp:2: includes braid/Missing.h, which is not in the tree"},
        {"app/touch/Touch.cpp", "common/Bells.h",
         "app/touch/Touch.cpp: its folder has no line in cmake/layers.txt"},
        {"app/braid/Tested.cpp", "tests/Fixture.h",
         "app/braid/Tested.cpp:2: includes tests/Fixture.h, which is in no layer"},
        // Allowed: its own layer, a listed lower one, a folder below a listed one, the shell's
        // "app", a generated name, a .moc file.
        {"app/braid/Own.cpp", "braid/Braid.h", ""},
        {"app/braid/Lower.cpp", "notation/Notation.h", ""},
        {"app/shell/All.cpp", "colour/Colour.h", ""},
        {"app/shell/About.cpp", "Version.h", ""},
        {"app/shell/Window.cpp", "Window.moc", ""},
    };
    Write("tests/Fixture.h", "#pragma once\n");
    for (const IncludeCase& c : cases) {
        Write(c.file, std::string("// one include\n  #  include \"") + c.include + "\"\n");
        const std::vector<std::string> faults = Faults();
        // An empty expected text means the tree must stay free of faults.
        if (*c.expected == '\0') {
            EXPECT_TRUE(faults.empty()) << c.file << "\n" << Joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.file << "\n" << Joined(faults);
            // rfind with position 0 is a prefix test: the fault must begin with the expected text
            // and may go on after it.
            EXPECT_EQ(faults[0].rfind(c.expected, 0), 0u) << faults[0];
        }
        // Removing the case's file keeps the tree at one added file, so the next case sees only
        // its own fault.
        fs::remove(m_root / c.file);
    }
}

TEST_F(LayerFixture, aTableThatBreaksItsOwnDirectionIsRefused) {
    Write("cmake/layers.txt", "common      0   app/shell\n"
                              "app/shell   70  common\n"
                              "app/shell   70  common\n"
                              "app/braid   high\n"
                              "app/colour  50  app/nowhere\n");
    const LayerTable table = ReadLayerTable(m_root / "cmake/layers.txt");
    EXPECT_EQ(
        table.errors,
        (std::vector<std::string>{
            "layers.txt:3: app/shell is named twice",
            "layers.txt:4: app/braid: the rank \"high\" is not a number",
            "layers.txt:1: common (0) may include app/shell, of the higher layer app/shell (70)",
            "layers.txt:5: app/colour may include app/nowhere, which is in no layer",
        }));
}

} // namespace

// The method library that comes with the program: its files in catalogue order, the command
// line's short names for them, and a first start's cataloguing of them.

#include "notation/catalogue/BundledMethods.h"
#include "notation/catalogue/MethodCatalogue.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

// tests/data/bundled: order.txt names plain-bob and grandsire among comments, a blank line, a
// path, a missing and a repeated name; little-bob and the nameless file are named nowhere.
const std::string kLibrary = VANTREL_TEST_DATA "/bundled";

std::string InLibrary(const std::string& name) {
    return (fs::path(kLibrary) / name).string();
}

const Files kLibraryOrder = {InLibrary("plain-bob.zelq"), InLibrary("grandsire.zelq"),
                             InLibrary("little-bob.zelq"), InLibrary("z-nameless.zelq")};

class ScratchLibrary : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    QTemporaryDir m_dir;
};

TEST(BundledMethodFiles, orderFileFirstThenTheOtherMethodFilesByName) {
    EXPECT_EQ(BundledMethodFiles(kLibrary), kLibraryOrder);
}

TEST(BundledMethodFiles, missingDirectoryGivesNoFiles) {
    EXPECT_EQ(BundledMethodFiles(kLibrary + "/no-such-folder"), Files{});
    EXPECT_EQ(BundledMethodFiles(InLibrary("plain-bob.zelq")), Files{}); // a file, not a folder
}

TEST_F(ScratchLibrary, withoutOrderFile_listsMethodFilesByNameOnly) {
    Write("b.zelq", "");
    Write("a.zelq", "");
    Write("B.zelq", "");
    Write("readme.txt", "");
    fs::create_directory(Path("folder.zelq"));
    EXPECT_EQ(BundledMethodFiles(m_dir.path().toStdString()),
              (Files{Path("B.zelq"), Path("a.zelq"), Path("b.zelq")}));
}

TEST_F(ScratchLibrary, orderFileNamingFolderOrFifo_isSkippedAndNeverBlocks) {
    Write("a.zelq", "");
    fs::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("pipe.zelq").c_str(), 0600), 0);
    Write("order.txt", "folder\npipe.zelq\na.zelq\n");
    EXPECT_EQ(BundledMethodFiles(m_dir.path().toStdString()), Files{Path("a.zelq")});

    // order.txt itself a FIFO: read as no order at all.
    fs::remove(Path("order.txt"));
    ASSERT_EQ(mkfifo(Path("order.txt").c_str(), 0600), 0);
    EXPECT_EQ(BundledMethodFiles(m_dir.path().toStdString()), Files{Path("a.zelq")});
}

TEST(InstalledMethodDir, liesBesideTheProgramsFolder) {
    EXPECT_EQ(InstalledMethodDir("/opt/vantrel/bin"), "/opt/vantrel/share/vantrel/methods");
}

struct FindCase {
    const char* given;    // FILE as written on the command line
    std::string expected; // the file the command line means
};

const FindCase kFindCases[] = {
    {"plain-bob.zelq", InLibrary("plain-bob.zelq")},
    {"plain-bob", InLibrary("plain-bob.zelq")},
    {"little-bob", InLibrary("little-bob.zelq")}, // follows order.txt's names, still bundled
    {"missing", "missing"},                       // unchanged: its error names what was written
    {"notes.txt", "notes.txt"},                   // in the folder, but no method of the library
    {"order.txt", "order.txt"},
    {"..", ".."},                   // exists as given
    {"./plain-bob", "./plain-bob"}, // a path is never looked up
    {"bundled/plain-bob", "bundled/plain-bob"},
    {"PLAIN-BOB", "PLAIN-BOB"}, // file names keep their case
};

class FindMethodFileCase : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindMethodFileCase, looksUpOnlyBareNamesThatDoNotExist) {
    EXPECT_EQ(FindMethodFile(GetParam().given, kLibrary), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, FindMethodFileCase, ::testing::ValuesIn(kFindCases));

TEST_F(ScratchLibrary, FindMethodFile_anExistingFileWinsOverTheLibrarysOwn) {
    const fs::path before = fs::current_path();
    fs::current_path(m_dir.path().toStdString());
    Write("plain-bob.zelq", "@(\"Mine\",4,~,2)\n'x'\n.\n");
    const std::string found = FindMethodFile("plain-bob.zelq", kLibrary);
    const std::string lookedUp = FindMethodFile("plain-bob", kLibrary);
    fs::current_path(before);
    EXPECT_EQ(found, "plain-bob.zelq");
    EXPECT_EQ(lookedUp, InLibrary("plain-bob.zelq")); // no file of that exact name here
}

// A first start's cataloguing over a window's store on the Methods key.
class FirstMethods : public ::testing::Test {
protected:
    static constexpr platform::DWORD kReadWrite =
        platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

    CMethodCatalogue& Open() {
        m_methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
        return m_catalogue;
    }
    void Put(const std::string& name, const std::string& path) {
        m_registry->Put(kMethodsKey, name, platform::RegistryValue::Text(path));
    }
    using Entries = std::vector<std::pair<std::string, std::string>>; // name, text
    Entries Stored() const {
        Entries stored;
        for (const platform::NamedValue& value : m_registry->Values(kMethodsKey)) {
            const std::string text(value.value.data.begin(), value.value.data.end());
            stored.emplace_back(value.name, text.substr(0, text.find('\0')));
        }
        return stored;
    }

    std::shared_ptr<platform::MemoryRegistry> m_registry =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_registry};
    CRegistry m_methods;
    CMethodCatalogue m_catalogue{m_methods};
};

TEST_F(FirstMethods, emptyCatalogue_takesTheNamedFilesInOrderAndListsThem) {
    CMethodCatalogue& catalogue = Open();
    EXPECT_TRUE(catalogue.AddFirstMethods(BundledMethodFiles(kLibrary)));
    EXPECT_EQ(Stored(), (Entries{{"1", kLibraryOrder[0]},
                                 {"2", kLibraryOrder[1]},
                                 {"3", kLibraryOrder[2]}})); // the nameless file is not
    catalogue.FillMethodList();
    EXPECT_EQ(catalogue.Items(), (Files{"None", "Plain Bob", "Grandsire", "Little Bob"}));
}

TEST_F(FirstMethods, anExistingEntry_isLeftAsItIsAndNothingIsAdded) {
    Put("7", InLibrary("little-bob.zelq"));
    EXPECT_FALSE(Open().AddFirstMethods(BundledMethodFiles(kLibrary)));
    EXPECT_EQ(m_registry->Count(kMethodsKey), 1u);
}

TEST_F(FirstMethods, strayValueNamesAreNoCatalogue) {
    Put("notes", "not a numbered entry");
    Put("01", InLibrary("little-bob.zelq"));
    CMethodCatalogue& catalogue = Open();
    EXPECT_TRUE(catalogue.AddFirstMethods({InLibrary("grandsire.zelq")}));
    catalogue.FillMethodList();
    EXPECT_EQ(catalogue.Items(), (Files{"None", "Grandsire"}));
    EXPECT_EQ(m_registry->Get(kMethodsKey, "1"),
              platform::RegistryValue::Text(InLibrary("grandsire.zelq")));
}

TEST_F(FirstMethods, noFilesOrNoNames_addNothing) {
    CMethodCatalogue& catalogue = Open();
    EXPECT_FALSE(catalogue.AddFirstMethods({}));
    EXPECT_FALSE(catalogue.AddFirstMethods({InLibrary("z-nameless.zelq"), InLibrary("missing")}));
    EXPECT_EQ(m_registry->Count(kMethodsKey), 0u);
}

} // namespace

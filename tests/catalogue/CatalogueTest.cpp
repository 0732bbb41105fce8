// Filling the method list cleans and renumbers the catalogue; drops add files to it.

#include "notation/catalogue/MethodCatalogue.h"
#include "platform/registry/MemoryRegistry.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

using Items = std::vector<std::string>;
using Stored = std::map<std::string, std::string>; // value name → path

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// The values of the Methods key as a store opened now sees them.
Stored Catalogued() {
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    Stored stored;
    for (std::size_t i = 0; i < methods.Count(); ++i) {
        if (methods.At(i).Exists()) {
            stored[methods.At(i).Name()] = methods.At(i).Text();
        }
    }
    return stored;
}

// Method files in a temporary folder, and a window's store and catalogue over the key.
class Catalogue : public ::testing::Test {
protected:
    std::shared_ptr<platform::MemoryRegistry> m_registry =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_registry};
    QTemporaryDir m_dir;

    // Writes a method file whose header names `name`; returns its path.
    std::string Method(const std::string& file, const std::string& name) {
        const std::string path = m_dir.filePath(QString::fromStdString(file)).toStdString();
        std::ofstream(path, std::ios::binary) << "@(\"" << name << "\",4,~,1).\n";
        return path;
    }

    // A file that is not a method; returns its path.
    std::string Junk(const std::string& file) {
        const std::string path = m_dir.filePath(QString::fromStdString(file)).toStdString();
        std::ofstream(path, std::ios::binary) << "no header here\n";
        return path;
    }

    std::string Missing() const { return m_dir.filePath("missing.zelq").toStdString(); }

    void Put(const std::string& name, const std::string& path) {
        m_registry->Put(kMethodsKey, name, platform::RegistryValue::Text(path));
    }

    // Opens the window's store and fills the list once, as the window's creation does.
    CMethodCatalogue& Open() {
        m_methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
        m_catalogue.FillMethodList();
        return m_catalogue;
    }

    CRegistry m_methods;
    CMethodCatalogue m_catalogue{m_methods};
};

TEST_F(Catalogue, Fill_closesTheGapsInTheNumbering) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent"),
                      c = Method("c.zelq", "Stedman");
    Put("1", a);
    Put("3", b);
    Put("4", c);
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob", "Kent", "Stedman"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", b}, {"3", c}}));
}

// Entries are files: two files of one name are two entries, the later listed with its file
// name (or its whole path when that repeats too); one file entered twice is one entry.
TEST_F(Catalogue, Fill_keepsFilesOfOneNameApartAndDeletesARepeatedFile) {
    QDir(m_dir.path()).mkdir("sub");
    const std::string p1 = Method("1.zelq", "Bob"), p2 = Method("2.zelq", "Kent"),
                      p3 = Method("3.zelq", "KENT"), p4 = Method("sub/3.zelq", "kent"),
                      p6 = Method("6.zelq", "Erin");
    const std::string paths[] = {p1, p2, p3, p4, p2, p6};
    for (int k = 1; k <= 6; ++k) {
        Put(std::to_string(k), paths[k - 1]);
    }
    EXPECT_EQ(Open().Items(),
              (Items{"None", "Bob", "Kent", "KENT (3.zelq)", "kent (" + p4 + ")", "Erin"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", p1}, {"2", p2}, {"3", p3}, {"4", p4}, {"5", p6}}));
    EXPECT_EQ(m_catalogue.FindPath(p3), 3);
    EXPECT_EQ(m_catalogue.FindPath(Missing()), -1);
}

// Names are bytes: two names that are not UTF-8 are one name only when their bytes match
// (letters without case), never because they decode to the same replacement characters.
TEST_F(Catalogue, Fill_tellsApartNamesThatDifferOnlyInBytesThatAreNotUtf8) {
    const std::string e = Method("e.zelq", "Caf\xe9"), a = Method("a.zelq", "Caf\xe0"),
                      same = Method("same.zelq", "CAF\xe9"),
                      utf8 = Method("u.zelq", "\xc3\xa9t\xc3\xa9"),
                      upper = Method("upper.zelq", "\xc3\x89T\xc3\x89");
    Put("1", e);
    Put("2", a);
    Put("3", same);
    Put("4", utf8);
    Put("5", upper);
    EXPECT_EQ(Open().Items(), (Items{"None", "Caf\xe9", "Caf\xe0", "CAF\xe9 (same.zelq)",
                                     "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89 (upper.zelq)"}));
    EXPECT_EQ(Catalogued().size(), 5u);
}

TEST_F(Catalogue, Fill_deletesAMethodNamedNone) {
    const std::string none = Method("none.zelq", "nONE"), a = Method("a.zelq", "Bob");
    Put("1", none);
    Put("2", a);
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}}));
}

TEST_F(Catalogue, Fill_deletesEntriesThatNameNoReadableMethod) {
    const std::string fifo = m_dir.filePath("pipe.zelq").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = Method("good.zelq", "Bob");
    const std::string unclosed = m_dir.filePath("unclosed.zelq").toStdString();
    std::ofstream(unclosed) << "@(\"Bob Minor,6)";
    const std::string paths[] = {Missing(), "",          m_dir.path().toStdString(),
                                 fifo,      "/dev/null", Junk("junk.zelq"),
                                 good,      unclosed};
    for (std::size_t k = 1; k <= std::size(paths); ++k) {
        Put(std::to_string(k), paths[k - 1]);
    }
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", good}}));
}

TEST_F(Catalogue, Fill_leavesStrayValueNamesAloneAndEnds) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent"),
                      c = Method("c.zelq", "Stedman");
    Put("1", a);
    Put("foo", b);
    Put("02", b);
    Put("-3", b);
    Put("1000000000", c);
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob", "Stedman"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", c}, {"foo", b}, {"02", b}, {"-3", b}}));
}

TEST_F(Catalogue, Fill_onAStoreThatRefusesWrites_listsTheValidEntriesAndEnds) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent");
    Put("1", Missing());
    Put("2", a);
    Put("3", b);
    Put("4", Method("c.zelq", "bob"));
    m_registry->m_bFailWrites = true;
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob", "Kent", "bob (c.zelq)"}));
    EXPECT_EQ(m_registry->Count(kMethodsKey), 4u);
}

TEST_F(Catalogue, Drop_oneNewFile_isAddedLastAndChosen) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent"),
                      c = Method("c.zelq", "Stedman");
    Put("1", a);
    Put("2", b);
    const CMethodCatalogue::DropChoice choice = Open().OnDropFiles({c});
    EXPECT_EQ(choice.item, 3);
    EXPECT_EQ(choice.name, "Stedman");
    EXPECT_EQ(m_catalogue.Items(), (Items{"None", "Bob", "Kent", "Stedman"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", b}, {"3", c}}));
}

// A file of a listed method's name is a file of its own, and it is the one chosen; a file
// already catalogued is chosen where it stands.
TEST_F(Catalogue, Drop_oneFileOfAListedName_isAddedAndChosen_aCataloguedFileIsChosenAgain) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent");
    Put("1", a);
    Put("2", b);
    const std::string other = Method("edited.zelq", "kent");
    const CMethodCatalogue::DropChoice choice = Open().OnDropFiles({other});
    EXPECT_EQ(choice.item, 3);
    EXPECT_EQ(choice.name, "kent (edited.zelq)");
    EXPECT_EQ(m_catalogue.Items(), (Items{"None", "Bob", "Kent", "kent (edited.zelq)"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", b}, {"3", other}}));
    EXPECT_EQ(m_catalogue.OnDropFiles({b}).item, 2);
    EXPECT_EQ(Catalogued().size(), 3u);
}

// Every file not opened is named with its reason; the others are catalogued in order.
TEST_F(Catalogue, Open_saysWhyEachFileWasNotOpened) {
    const std::string fifo = m_dir.filePath("pipe.zelq").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = Method("good.zelq", "Bob");
    const std::string none = Method("none.zelq", "none");
    const std::string junk = Junk("junk.zelq");
    const std::string folder = m_dir.path().toStdString();
    const CMethodCatalogue::OpenResult result =
        Open().OpenFiles({Missing(), folder, fifo, junk, none, good, std::string(3000, 'x')});
    EXPECT_EQ(result.opened, (Items{good}));
    EXPECT_EQ(result.item, -1); // several given: nothing chosen
    const std::map<std::string, std::string> expected{
        {Missing(), "no such file"},  {folder, "is a folder"},
        {fifo, "not a regular file"}, {junk, "has no method name"},
        {none, "is named \"None\""},  {std::string(3000, 'x'), "longer than 2,047 bytes"}};
    ASSERT_EQ(result.failed.size(), expected.size());
    for (const CMethodCatalogue::Failure& failure : result.failed) {
        ASSERT_TRUE(expected.contains(failure.path)) << failure.path;
        EXPECT_NE(failure.reason.find(expected.at(failure.path)), std::string::npos)
            << failure.path << ": " << failure.reason;
    }
    EXPECT_EQ(Catalogued(), (Stored{{"1", good}}));
}

TEST_F(Catalogue, Open_aFullCatalogue_takesNoMore) {
    for (std::size_t k = 1; k <= CMethodCatalogue::kMostEntries; ++k) {
        Put(std::to_string(k), Method(std::to_string(k) + ".zelq", "M" + std::to_string(k)));
    }
    const CMethodCatalogue::OpenResult result = Open().OpenFiles({Method("new.zelq", "New")});
    EXPECT_TRUE(result.opened.empty());
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_NE(result.failed[0].reason.find("full"), std::string::npos);
    EXPECT_EQ(m_catalogue.Items().size(), CMethodCatalogue::kMostEntries + 1);
}

TEST_F(Catalogue, Drop_severalFiles_addsTheMethodsInDropOrderAndChoosesNone) {
    const std::string a = Method("a.zelq", "Bob"), c = Method("c.zelq", "Stedman"),
                      b = Method("b.zelq", "Kent");
    Put("1", a);
    const CMethodCatalogue::DropChoice choice =
        Open().OnDropFiles({c, Junk("junk.zelq"), b, m_dir.path().toStdString(), Missing()});
    EXPECT_EQ(choice.item, -1);
    EXPECT_EQ(m_catalogue.Items(), (Items{"None", "Bob", "Stedman", "Kent"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", c}, {"3", b}}));
}

TEST_F(Catalogue, Drop_noMethods_stillRefillsTheList) {
    const std::string a = Method("a.zelq", "Bob");
    Put("1", a);
    Open();
    QFile::remove(QString::fromStdString(a));
    const CMethodCatalogue::DropChoice choice = m_catalogue.OnDropFiles({Junk("junk.zelq")});
    EXPECT_EQ(choice.item, -1);
    EXPECT_EQ(m_catalogue.Items(), (Items{"None"}));
    EXPECT_EQ(Catalogued(), Stored{});
}

TEST_F(Catalogue, Drop_beside_strayValueNames_isNumberedAfterTheCatalogue) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent");
    Put("1", a);
    Put("foo", "anything");
    const CMethodCatalogue::DropChoice choice = Open().OnDropFiles({b});
    EXPECT_EQ(choice.item, 2);
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", b}, {"foo", "anything"}}));
}

// Paths of every awkward kind go through the real settings file and come back whole, also
// when the file is read afresh, as at the next start.
TEST(CatalogueSettings, Drop_awkwardPaths_surviveTheSettingsFile) {
    QTemporaryDir dir;
    const char* files[] = {"with space.zelq",
                           "com,ma.zelq",
                           "two, commas,.zelq",
                           "quo\"te's.zelq",
                           "n\xc3\xb6n-\xc3\xa4scii \xe2\x9c\x93.zelq",
                           "semi;colon=#.zelq",
                           "back\\slash [x].zelq",
                           "@(\"trick\").zelq",
                           " leading and trailing .zelq"};
    std::vector<std::string> paths;
    Items expected{"None"};
    for (const char* file : files) {
        paths.push_back(QDir(dir.path()).filePath(QString::fromUtf8(file)).toStdString());
        expected.push_back("M" + std::to_string(paths.size()));
        std::ofstream(paths.back(), std::ios::binary) << "@(\"" << expected.back() << "\",4).";
    }
    std::string file;
    {
        TempConfigDir config;
        ASSERT_TRUE(config.IsValid());
        CRegistry methods;
        methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
        CMethodCatalogue catalogue(methods);
        catalogue.FillMethodList();
        catalogue.OnDropFiles(paths);
        ASSERT_EQ(catalogue.Items(), expected);
        file = config.ReadFile();
    }
    TempConfigDir config; // a fresh file of the same bytes: parsed from disk, not from a cache
    config.WriteFile(file);
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue catalogue(methods);
    catalogue.FillMethodList();
    EXPECT_EQ(catalogue.Items(), expected) << file;
    for (std::size_t k = 1; k <= paths.size(); ++k) {
        EXPECT_EQ(methods.Entry(std::to_string(k)).Text(), paths[k - 1]) << k;
    }
}

} // namespace

namespace {

// Many files at once: the settings file is written once, however many entries are added or
// moved, and what one call cannot take is left out and counted.
TEST(CatalogueSettings, Open_manyFiles_writeTheSettingsOnceAndLeaveOutThePastTheMost) {
    QTemporaryDir dir;
    std::vector<std::string> paths;
    for (int k = 0; k < 2000; ++k) {
        paths.push_back(QDir(dir.path()).filePath(QString("m%1.zelq").arg(k)).toStdString());
        std::ofstream(paths.back(), std::ios::binary) << "@(\"M" << k << "\",4).";
    }
    TempConfigDir config;
    ASSERT_TRUE(config.IsValid());
    // A catalogue with a gap and a stray value name, so the fill has entries to move.
    config.WriteFile("[Methods]\n2=" + paths[1999] + "\nfoo=bar\n");
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue catalogue(methods);
    std::size_t before = platform::SettingsWrites();
    catalogue.FillMethodList();
    EXPECT_LE(platform::SettingsWrites() - before, 1u); // the move of "2" to "1"
    before = platform::SettingsWrites();
    const CMethodCatalogue::OpenResult result = catalogue.OpenFiles(paths);
    EXPECT_LE(platform::SettingsWrites() - before, 2u);
    EXPECT_EQ(result.opened.size(), CMethodCatalogue::kMostFilesAtOnce);
    EXPECT_EQ(result.leftOut, 2000 - CMethodCatalogue::kMostFilesAtOnce);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(catalogue.Items().size(), CMethodCatalogue::kMostFilesAtOnce + 2);
    EXPECT_EQ(catalogue.Items()[1], "M1999");
    EXPECT_EQ(catalogue.Items()[2], "M0");
    // Read afresh, as at the next start: all of them, in order, and nothing moves.
    CRegistry again;
    again.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue next(again);
    before = platform::SettingsWrites();
    next.FillMethodList();
    EXPECT_EQ(platform::SettingsWrites(), before);
    EXPECT_EQ(next.Items(), catalogue.Items());
}

// A path that is not UTF-8 is kept as bytes and comes back whole from the settings file.
TEST(CatalogueSettings, Open_aPathThatIsNotUtf8_survivesTheSettingsFile) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/caf\xe9 \xff.zelq";
    std::ofstream(path, std::ios::binary) << "@(\"Latin\",4).";
    std::string file;
    {
        TempConfigDir config;
        ASSERT_TRUE(config.IsValid());
        CRegistry methods;
        methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
        CMethodCatalogue catalogue(methods);
        catalogue.FillMethodList();
        const CMethodCatalogue::OpenResult result = catalogue.OpenFiles({path});
        EXPECT_EQ(result.item, 1);
        file = config.ReadFile();
    }
    TempConfigDir config;
    config.WriteFile(file);
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue catalogue(methods);
    catalogue.FillMethodList();
    EXPECT_EQ(catalogue.Items(), (Items{"None", "Latin"})) << file;
    EXPECT_EQ(catalogue.FindPath(path), 1);
    EXPECT_EQ(std::string(methods.Entry("1").Text()), path);
}

} // namespace

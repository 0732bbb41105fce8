// Filling the method list cleans and renumbers the catalogue; drops add files to it.

#include "notation/catalogue/MethodCatalogue.h"
#include "platform/registry/MemoryRegistry.h"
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

TEST_F(Catalogue, Fill_deletesTheHigherOfTwoEntriesWithOneNameWhateverItsCase) {
    const std::string p1 = Method("1.zelq", "Bob"), p2 = Method("2.zelq", "Kent"),
                      p3 = Method("3.zelq", "Grandsire"), p4 = Method("4.zelq", "Stedman"),
                      p5 = Method("5.zelq", "KENT"), p6 = Method("6.zelq", "Erin");
    const std::string paths[] = {p1, p2, p3, p4, p5, p6};
    for (int k = 1; k <= 6; ++k) {
        Put(std::to_string(k), paths[k - 1]);
    }
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob", "Kent", "Grandsire", "Stedman", "Erin"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", p1}, {"2", p2}, {"3", p3}, {"4", p4}, {"5", p6}}));
}

// Names are bytes: two names that are not UTF-8 are one name only when their bytes match
// (letters without case), never because they decode to the same replacement characters.
TEST_F(Catalogue, Fill_keepsNamesThatDifferOnlyInBytesThatAreNotUtf8) {
    const std::string e = Method("e.zelq", "Caf\xe9"), a = Method("a.zelq", "Caf\xe0"),
                      same = Method("same.zelq", "CAF\xe9"),
                      utf8 = Method("u.zelq", "\xc3\xa9t\xc3\xa9"),
                      upper = Method("upper.zelq", "\xc3\x89T\xc3\x89");
    Put("1", e);
    Put("2", a);
    Put("3", same);
    Put("4", utf8);
    Put("5", upper);
    EXPECT_EQ(Open().Items(), (Items{"None", "Caf\xe9", "Caf\xe0", "\xc3\xa9t\xc3\xa9"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", e}, {"2", a}, {"3", utf8}}));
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
    EXPECT_EQ(Open().Items(), (Items{"None", "Bob", "Kent"}));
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

TEST_F(Catalogue, Drop_oneFileOfAListedName_leavesTheCatalogueAndChoosesTheListedEntry) {
    const std::string a = Method("a.zelq", "Bob"), b = Method("b.zelq", "Kent");
    Put("1", a);
    Put("2", b);
    const CMethodCatalogue::DropChoice choice = Open().OnDropFiles({Method("other.zelq", "kent")});
    EXPECT_EQ(choice.item, 2);
    EXPECT_EQ(m_catalogue.Items(), (Items{"None", "Bob", "Kent"}));
    EXPECT_EQ(Catalogued(), (Stored{{"1", a}, {"2", b}}));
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

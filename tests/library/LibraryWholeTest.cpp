// The whole methods library in the Council's layout, made from the tsv: imported, every method
// kept as it was written, found by its title, converted to a Zelq file and rung for one lead by
// the braid's change step to the library's lead head.

#include "braid/Braid.h"
#include "library/LibraryIndex.h"
#include "library/LibraryRing.h"
#include "library/LibrarySearch.h"
#include "notation/convert/NotationToZelq.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

using library::LibraryMethod;

// The row after one lead of `method`, once `load` has loaded it, or why there is none.
template <typename Load>
std::string LeadHead(CBraid& braid, const LibraryMethod& method, Load load) {
    if (!load())
        return "load failed with error " + std::to_string(braid.Notation().m_zelq.m_nError);
    CDrawingSurface nowhere; // the walk is wanted, not the picture
    for (int change = 0; change < method.leadLength; ++change)
        braid.Step(nowhere);
    std::string row;
    for (int k = 0; k < braid.Bells(); ++k)
        row += braid.Notation().m_strBells[braid.Table()[k].bell];
    return row;
}

class WholeLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_rows = fixture::ReadTsv(fixture::kTsv);
        const QString xml = s_dir->filePath(QStringLiteral("CCCBR_methods.xml"));
        ASSERT_TRUE(fixture::WriteCouncilXml(s_rows, xml));
        s_import = library::ImportLibrary(xml, s_dir->filePath(QStringLiteral("index")));
        QString error;
        auto methods = library::LoadIndex(s_dir->filePath(QStringLiteral("index")), error);
        ASSERT_TRUE(methods) << error.toStdString();
        s_methods = std::move(*methods);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::vector<fixture::TsvMethod> s_rows;
    static inline library::ImportResult s_import;
    static inline std::vector<LibraryMethod> s_methods;
};

TEST_F(WholeLibrary, everyMethodIsImportedAsWritten) {
    ASSERT_TRUE(s_import.ok) << s_import.message.toStdString();
    EXPECT_EQ(s_import.skipped, 0) << s_import.message.toStdString();
    ASSERT_EQ(s_methods.size(), 23797u);
    // The index keeps the file's sets in order; the tsv is matched by title, whose case alone
    // may tell two methods apart.
    const library::LibrarySearch search(s_methods);
    for (const fixture::TsvMethod& row : s_rows) {
        const LibraryMethod* method = search.FindTitle(QString::fromStdString(row.title));
        ASSERT_NE(method, nullptr) << row.title;
        EXPECT_EQ(method->title.toStdString(), row.title);
        EXPECT_EQ(method->stage, row.stage) << row.title;
        EXPECT_EQ(method->notation.toStdString(), row.notation) << row.title;
        EXPECT_EQ(method->leadLength, row.leadLength) << row.title;
        EXPECT_EQ(method->leadHead.toStdString(), row.leadHead) << row.title;
    }
}

TEST_F(WholeLibrary, everyMethodIsFoundByWordsOfItsTitle) {
    const library::LibrarySearch search(s_methods);
    int failures = 0;
    for (std::size_t i = 0; i < s_methods.size(); i += 7) { // a sample; each a whole search
        // Each word cut to its first three letters, as a ringer types ahead.
        QString typed;
        for (const QString& word : s_methods[i].title.split(u' ', Qt::SkipEmptyParts))
            typed += word.left(3) + u' ';
        const auto found = search.Find({typed, s_methods[i].stage});
        if (std::find(found.begin(), found.end(), int(i)) == found.end() && ++failures <= 10)
            ADD_FAILURE() << s_methods[i].title.toStdString() << " not found by "
                          << typed.toStdString();
    }
    EXPECT_EQ(failures, 0);
}

// Every method rung from the converter's text; one in fifty through its file in the data
// folder, as the window rings it (writing all would time the disk, not the program).
TEST_F(WholeLibrary, everyMethodRingsToItsLeadHead) {
    platform::ScopedRegistryBackend store(std::make_shared<platform::MemoryRegistry>());
    const QString methodsDir = s_dir->filePath(QStringLiteral("methods"));
    CBraid braid; // one model for all, as the program reuses its own
    int failures = 0, files = 0;
    for (std::size_t i = 0; i < s_methods.size(); ++i) {
        const LibraryMethod& method = s_methods[i];
        std::string reached;
        if (i % 50 == 0) {
            QString error;
            const QString file = library::WriteMethodFile(method, methodsDir, error);
            files += !file.isEmpty();
            reached = file.isEmpty() ? error.toStdString() : LeadHead(braid, method, [&] {
                return braid.RebuildFromFile(QFile::encodeName(file).toStdString(), method.stage);
            });
        } else {
            std::string error;
            const auto text = notation::ZelqFromNotation(
                method.notation.toStdString(), method.stage, method.title.toStdString(), error);
            reached = !text ? error : LeadHead(braid, method, [&] {
                return braid.RebuildFromText(*text, method.stage);
            });
        }
        if (reached != method.leadHead.toStdString() && ++failures <= 20)
            ADD_FAILURE() << method.title.toStdString() << ": expected "
                          << method.leadHead.toStdString() << ", got " << reached;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(QDir(methodsDir).entryList(QDir::Files).size(), files);
}

} // namespace

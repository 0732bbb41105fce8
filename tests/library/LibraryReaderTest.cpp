// The library file read and imported: the hand-written fixture with its attributes, unknown
// elements and namespace, its zip, and every kind of bad file, each of which must leave the
// index imported before exactly as it was.

#include "library/LibraryReader.h"
#include "library/LibraryIndex.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using library::LibraryMethod;

QString Data(const char* name) {
    return QString::fromUtf8(fixture::kLibraryData) + u'/' + QString::fromUtf8(name);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Expected {
    const char* title;
    int stage;
    const char* classText;
    int leadLength;
    const char* leadHead;
};

// The fixture as the index must hold it: the set's properties, a method's own overriding them,
// and nothing of the unknown elements.
constexpr Expected kSmall[] = {
    {"Cambridge Surprise Minor", 6, "Surprise", 24, "156342"},
    {"Zürich Surprise Minor", 6, "Surprise", 24, "156342"},
    {"Little Bob Major", 8, "Little Bob", 8, "16482735"},
    {"St Clement's College Bob Major", 8, "Bob", 16, "14263857"},
    {"Grandsire Doubles", 5, "Principle", 10, "12534"},
};

void ExpectSmall(const std::vector<LibraryMethod>& methods) {
    ASSERT_EQ(methods.size(), std::size(kSmall));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const LibraryMethod& method = methods[i];
        EXPECT_EQ(method.title, QString::fromUtf8(kSmall[i].title));
        EXPECT_EQ(method.stage, kSmall[i].stage) << kSmall[i].title;
        EXPECT_EQ(library::ClassText(method), QString::fromUtf8(kSmall[i].classText))
            << kSmall[i].title;
        EXPECT_EQ(method.leadLength, kSmall[i].leadLength) << kSmall[i].title;
        EXPECT_EQ(method.leadHead, QString::fromUtf8(kSmall[i].leadHead)) << kSmall[i].title;
        EXPECT_FALSE(method.notation.isEmpty());
    }
}

TEST(LibraryReader, readsTheCouncilLayoutPassingOverWhatItDoesNotKnow) {
    QFile file(Data("small.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const library::ReadResult result = library::ReadLibrary(file);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.skipped, 0);
    ExpectSmall(result.methods);
}

class LibraryImport : public ::testing::Test {
protected:
    QString Index() const { return m_dir.filePath(QStringLiteral("methods-library.index")); }
    QTemporaryDir m_dir;
};

TEST_F(LibraryImport, xmlAndItsZipGiveTheSameIndex) {
    for (const char* name : {"small.xml", "small.zip"}) {
        const library::ImportResult result = library::ImportLibrary(Data(name), Index());
        ASSERT_TRUE(result.ok) << name << ": " << result.message.toStdString();
        EXPECT_EQ(result.methods, 5) << name;
        QString error;
        const auto methods = library::LoadIndex(Index(), error);
        ASSERT_TRUE(methods) << error.toStdString();
        ExpectSmall(*methods);
    }
}

TEST_F(LibraryImport, progressRisesToAHundred) {
    std::vector<int> seen;
    ASSERT_TRUE(
        library::ImportLibrary(Data("small.xml"), Index(), [&](int p) { seen.push_back(p); }).ok);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(LibraryImport, oneMalformedMethodIsSkippedAndCounted) {
    const library::ImportResult result =
        library::ImportLibrary(Data("malformed-notation.xml"), Index());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.methods, 4);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_TRUE(result.message.contains(u"Little Bob Major")) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(u"-18-19,12")) << result.message.toStdString();
}

using fixture::CouncilXml;
using fixture::PatchedSmallZip;
using fixture::Write;

// One method set of stage `stage` holding one method, "Plain Bob Minor".
QByteArray OneMethodAtStage(const char* stage) {
    return CouncilXml(QByteArray("<methodSet><properties><stage>") + stage +
                      "</stage></properties><method><title>Plain Bob Minor</title><notation>"
                      "x16x16x16,12</notation></method></methodSet>");
}

struct BadFile {
    const char* name;   // in tests/data/library, or made by the test
    const char* reason; // what the message must say
    // Makes the file at the path; none: it is in tests/data/library, or never made.
    bool (*make)(const QString& path) = nullptr;
};

const BadFile kBadFiles[] = {
    {"not-xml.xml", "not an XML file"},
    {"wrong-namespace.xml", "not a methods library"},
    {"truncated.xml", "ends early"},
    {"no-xml.zip", "holds no methods library"},
    {"empty.xml", "not an XML file", [](const QString& path) { return Write(path, {}); }},
    {"gigabytes.xml", "MB of XML",
     [](const QString& path) { // sparse: no disk is used
         QFile made(path);
         return made.open(QIODevice::WriteOnly) && made.resize(qint64(3) << 30);
     }},
    {"missing.xml", "No such file or directory"},
    {"only-root.xml", "holds no methods",
     [](const QString& path) { return Write(path, CouncilXml({})); }},
    // Opening a FIFO would wait for a writer: it is refused unopened.
    {"fifo.xml", "not a regular file",
     [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    // Every method left out: the message says why, not just that nothing was found.
    {"stage-0.xml",
     "every method was skipped: 1 whose stage is not from 2 to 33 (the first: "
     "Plain Bob Minor: stage 0 is not from 2 to 33)",
     [](const QString& path) { return Write(path, OneMethodAtStage("0")); }},
    {"stage-34.xml", "stage 34 is not from 2 to 33",
     [](const QString& path) { return Write(path, OneMethodAtStage("34")); }},
    {"stage-99.xml", "stage 99 is not from 2 to 33",
     [](const QString& path) { return Write(path, OneMethodAtStage("99")); }},
    // The XML reader holds a text whole until its end, and every open element: a text longer
    // than any library's, or elements nested deeper, stop the read before they are held.
    {"long-text.xml", "it holds a text of more than 1 MB",
     [](const QString& path) {
         return Write(path, CouncilXml("<methodSet><method><title>" + QByteArray(2 << 20, 'x') +
                                       "</title></method></methodSet>"));
     }},
    {"deep.xml", "nests elements more than 100 deep",
     [](const QString& path) { return Write(path, CouncilXml(QByteArray("<a>").repeated(101))); }},
    // Zips whose one entry fails a check at its end, or that are no whole zip at all.
    {"crc.zip", "its CRC does not match",
     [](const QString& path) { return Write(path, PatchedSmallZip(fixture::ZipField::Crc, 1)); }},
    {"longer.zip", "gives 2784 bytes, not the 2800 its header says",
     [](const QString& path) {
         return Write(path, PatchedSmallZip(fixture::ZipField::Size, 2800));
     }},
    {"shorter.zip", "ends early",
     [](const QString& path) {
         return Write(path, PatchedSmallZip(fixture::ZipField::Size, 2700));
     }},
    {"crc-central.zip", "the zip file is damaged: its small.xml cannot be read",
     [](const QString& path) {
         return Write(path, PatchedSmallZip(fixture::ZipField::CentralCrc, 1));
     }},
    {"cut.zip", "the zip file is damaged: it is cut short",
     [](const QString& path) {
         const QByteArray zip = fixture::ReadBytes(Data("small.zip"));
         return Write(path, zip.left(zip.size() / 2));
     }},
    {"empty.zip", "the zip file holds no methods library: no .xml file in it",
     [](const QString& path) {
         return Write(path, QByteArray("PK\x05\x06", 4) + QByteArray(18, 0));
     }},
};

class LibraryBadFile : public LibraryImport, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LibraryBadFile, endsWithAClearMessageAndKeepsThePreviousIndex) {
    ASSERT_TRUE(library::ImportLibrary(Data("small.xml"), Index()).ok);
    const QByteArray before = Bytes(Index());
    QString path = Data(GetParam().name);
    if (!QFile::exists(path)) {
        path = m_dir.filePath(QString::fromUtf8(GetParam().name));
        if (GetParam().make != nullptr) {
            ASSERT_TRUE(GetParam().make(path));
        }
    }
    const library::ImportResult result = library::ImportLibrary(path, Index());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(GetParam().reason)))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(u"kept")) << result.message.toStdString();
    EXPECT_EQ(Bytes(Index()), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LibraryBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(LibraryImport, aDamagedIndexIsReportedNotRead) {
    ASSERT_TRUE(library::ImportLibrary(Data("small.xml"), Index()).ok);
    QFile file(Index());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    QString error;
    EXPECT_FALSE(library::LoadIndex(Index(), error));
    EXPECT_TRUE(error.contains(u"damaged")) << error.toStdString();
    EXPECT_FALSE(library::LoadIndex(m_dir.filePath(QStringLiteral("none")), error));
    EXPECT_TRUE(error.contains(u"no methods library has been imported"));
}

} // namespace

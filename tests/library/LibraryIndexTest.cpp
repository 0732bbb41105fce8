// The index in the data folder: a failed write keeps the old index byte for byte and says why,
// and loading opens only a regular file and refuses a damaged one without holding what it
// claims.

#include "library/LibraryIndex.h"
#include "library/LibraryLimits.h"
#include "tests/library/LibraryFixture.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Data(const char* name) {
    return QString::fromUtf8(fixture::kLibraryData) + u'/' + QString::fromUtf8(name);
}

// A real full disk: the first import fits, the second finds no room.
TEST(LibraryIndexWrite, aFullDiskFailsWithItsReasonAndKeepsTheOldIndex) {
    SmallDisk disk(SmallDisk::Full, 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const QString index = QString::fromStdString(disk.Path()) + QStringLiteral("/index");
    ASSERT_TRUE(library::ImportLibrary(Data("small.xml"), index).ok);
    const QByteArray before = fixture::ReadBytes(index);
    disk.Fill();
    const library::ImportResult result =
        library::ImportLibrary(Data("malformed-notation.xml"), index);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.toStdString(),
              "malformed-notation.xml was not imported: the index could not be written: No "
              "space left on device. The methods library you had before is kept.");
    EXPECT_EQ(fixture::ReadBytes(index), before);
    QString error;
    const auto methods = library::LoadIndex(index, error);
    ASSERT_TRUE(methods) << error.toStdString();
    EXPECT_EQ(methods->size(), 5u);
}

// The data folder not made yet, and no room to make it.
TEST(LibraryIndexWrite, aFolderThatCannotBeMadeIsNamedWithItsReason) {
    SmallDisk disk(SmallDisk::Full, 16 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    disk.Fill();
    const QString index = QString::fromStdString(disk.Path()) + QStringLiteral("/a/b/index");
    const library::ImportResult result = library::ImportLibrary(Data("small.xml"), index);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(u"No space left on device"))
        << result.message.toStdString();
}

// A FIFO where the index should be: refused at once, never waited on. Should the load block,
// a writer is opened to free it, so the test fails rather than hangs.
TEST(LibraryIndexRead, aFifoInPlaceOfTheIndexIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString index = dir.filePath(QStringLiteral("index"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);
    auto load = std::async(std::launch::async, [&] {
        QString error;
        const bool loaded = library::LoadIndex(index, error).has_value();
        return std::make_pair(loaded, error);
    });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "LoadIndex waited on the FIFO";
        const int writer = ::open(QFile::encodeName(index).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    const auto [loaded, error] = load.get();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(error.contains(u"not a regular file")) << error.toStdString();
}

// An index of one method whose texts are written by hand: their lengths as stored, and as
// many bytes as `present` of each.
QByteArray OneMethodIndex(quint32 titleLength, qsizetype titleBytes, quint32 notationLength) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << quint32(0x564d4c42) << quint32(1) << quint32(1);
    out << titleLength;
    out.writeRawData(QByteArray(titleBytes, 't').constData(), int(titleBytes));
    out << qint32(6) << QByteArray() << quint8(0) << qint32(12) << QByteArray("135264");
    out << notationLength;
    out.writeRawData("x16x16x16,12", int(std::min<quint32>(notationLength, 12)));
    return bytes;
}

struct DamagedIndex {
    const char* name;
    QByteArray bytes;
};

const DamagedIndex kDamagedIndexes[] = {
    // A title longer than any an import keeps, all of it there: refused, not loaded.
    {"longTitle",
     OneMethodIndex(3 * library::kMaxTitleChars + 1, 3 * library::kMaxTitleChars + 1, 12)},
    // Lengths of gigabytes over a file of some bytes: refused before anything is held.
    {"hugeTitleLength", OneMethodIndex(0x7ffffff0, 10, 12)},
    {"hugeNotationLength", OneMethodIndex(15, 15, 0x7ffffff0)},
};

class LibraryDamagedIndex : public ::testing::TestWithParam<DamagedIndex> {};

TEST_P(LibraryDamagedIndex, isRefusedAsDamaged) {
    QTemporaryDir dir;
    const QString index = dir.filePath(QStringLiteral("index"));
    ASSERT_TRUE(fixture::Write(index, GetParam().bytes));
    QString error;
    EXPECT_FALSE(library::LoadIndex(index, error));
    EXPECT_TRUE(error.contains(u"damaged")) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LibraryDamagedIndex, ::testing::ValuesIn(kDamagedIndexes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LibraryIndexRead, theHandWrittenIndexLoadsWhenItsTextsAreWhole) {
    // The writer of the damaged ones above, checked against a whole one.
    QTemporaryDir dir;
    const QString index = dir.filePath(QStringLiteral("index"));
    ASSERT_TRUE(fixture::Write(index, OneMethodIndex(15, 15, 12)));
    QString error;
    const auto methods = library::LoadIndex(index, error);
    ASSERT_TRUE(methods) << error.toStdString();
    ASSERT_EQ(methods->size(), 1u);
    EXPECT_EQ((*methods)[0].title, QString(15, u't'));
    EXPECT_EQ((*methods)[0].notation, QStringLiteral("x16x16x16,12"));
    EXPECT_EQ((*methods)[0].leadHead, QStringLiteral("135264"));
}

} // namespace

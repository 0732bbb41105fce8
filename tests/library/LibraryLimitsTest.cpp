// What the methods library may hold: a method with a text longer than any real library has is
// left out with its reason, the rest imported; a library of more methods than the index can
// load is refused before the index is touched.

#include "library/LibraryLimits.h"
#include "library/LibraryIndex.h"
#include "library/LibraryReader.h"
#include "tests/library/LibraryFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

using fixture::CouncilXml;

// Cambridge, which is kept, then the method of `method` in the same set of stage 6.
QByteArray WithCambridge(const QByteArray& method) {
    return CouncilXml("<methodSet><properties><stage>6</stage></properties>"
                      "<method><title>Cambridge Surprise Minor</title>"
                      "<notation>-36-14-12-36-14-56,12</notation></method>" +
                      method + "</methodSet>");
}

QByteArray Method(const QByteArray& title, const QByteArray& notation,
                  const QByteArray& more = {}) {
    return "<method><title>" + title + "</title><notation>" + notation + "</notation>" + more +
           "</method>";
}

struct LongText {
    const char* name;
    QByteArray method; // the method that must be left out
    const char* why;   // what the message says of it
};

const LongText kLongTexts[] = {
    {"title", Method(QByteArray(1001, 't'), "x16x16x16,12"),
     "its title is longer than 1000 characters"},
    {"notation", Method("Long Notation Minor", QByteArray(5001, 'x') + QByteArray(5000, '.')),
     "its place notation is longer than 10000 characters"},
    {"leadHead",
     Method("Long Lead Head Minor", "x16x16x16,12",
            "<leadHead>" + QByteArray(101, '1') + "</leadHead>"),
     "its lead head is longer than 100 characters"},
    {"classification",
     Method("Long Class Minor", "x16x16x16,12",
            "<classification>" + QByteArray(101, 'c') + "</classification>"),
     "its classification is longer than 100 characters"},
    // Held in pieces between child elements, which the text is read around.
    {"titleInPieces", Method(("<b/>" + QByteArray(400, 't')).repeated(3), "x16x16x16,12"),
     "its title is longer than 1000 characters"},
};

class LibraryLongText : public ::testing::TestWithParam<LongText> {};

TEST_P(LibraryLongText, methodIsLeftOutWithItsReasonAndTheRestImported) {
    QByteArray xml = WithCambridge(GetParam().method);
    QBuffer in(&xml);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const library::ReadResult read = library::ReadLibrary(in);
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.methods.size(), 1u);
    EXPECT_EQ(read.methods[0].title, QStringLiteral("Cambridge Surprise Minor"));
    EXPECT_EQ(read.skipped, 1);
    const QString skipped = library::SkippedText(read);
    EXPECT_TRUE(skipped.startsWith(u"1 with a text longer than any library has"))
        << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(QString::fromUtf8(GetParam().why))) << skipped.toStdString();
    EXPECT_LT(skipped.size(), 300) << "a long title is quoted in part";
}

INSTANTIATE_TEST_SUITE_P(Texts, LibraryLongText, ::testing::ValuesIn(kLongTexts),
                         [](const auto& test) { return std::string(test.param.name); });

// The Council's layout made as it is read, one stage-2 method after another, so a library of
// more methods than the index holds is read without a file of that size.
class ManyMethods : public QIODevice {
public:
    explicit ManyMethods(int methods) : m_left(methods) {
        m_pending = CouncilXml("<methodSet><properties><stage>2</stage></properties>");
        m_pending.chop(QByteArray("</collection>\n").size());
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        while (m_pending.size() < maxSize && m_left >= 0) {
            m_pending += m_left-- > 0 ? "<method><title>M" + QByteArray::number(m_left) +
                                            "</title><notation>12</notation></method>"
                                      : QByteArray("</methodSet></collection>");
        }
        const qint64 size = std::min<qint64>(maxSize, m_pending.size());
        std::memcpy(data, m_pending.constData(), size);
        m_pending.remove(0, size);
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pending;
    int m_left; // methods still to make; -1 once the end is made
};

// A million methods and one: the whole read is timed, some seconds.
TEST(LibraryLimits, moreMethodsThanTheIndexHoldsAreRefused) {
    ManyMethods in(library::kMaxMethods + 1);
    const library::ReadResult read = library::ReadLibrary(in);
    EXPECT_TRUE(read.methods.empty());
    EXPECT_EQ(read.error, QStringLiteral("the library holds more than 1,000,000 methods, more "
                                         "than the index can hold"));
}

TEST(LibraryLimits, theIndexRefusesWhatItCouldNotLoadAndKeepsTheOldOne) {
    QTemporaryDir dir;
    const QString index = dir.filePath(QStringLiteral("index"));
    library::LibraryMethod method{
        QStringLiteral("Plain Bob Minor"), 6, {}, false, false, 12, QStringLiteral("135264"),
        QStringLiteral("x16x16x16,12")};
    QString error;
    ASSERT_TRUE(library::SaveIndex({method}, index, error)) << error.toStdString();
    const QByteArray before = fixture::ReadBytes(index);
    method.title = QString(library::kMaxTitleChars + 1, u't');
    EXPECT_FALSE(library::SaveIndex({method}, index, error));
    EXPECT_TRUE(error.contains(u"longer than the index can hold")) << error.toStdString();
    EXPECT_EQ(fixture::ReadBytes(index), before);
}

} // namespace

// Library methods written as Zelq files: safe names, the converter's text, and names that
// collide.

#include "library/LibraryRing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct Named {
    const char* title;
    const char* file;
};

const Named kNames[] = {
    {"Cambridge Surprise Major", "cambridge-surprise-major.zelq"},
    {"Zürich S. Major/2", "zurich-s-major-2.zelq"},
    {"St Clement's College Bob Minor", "st-clements-college-bob-minor.zelq"},
    {"../../etc/passwd", "etc-passwd.zelq"},
    {"Ελληνικά", "method.zelq"},
    {"", "method.zelq"},
};

TEST(LibraryRing, fileNamesAreSafe) {
    for (const Named& named : kNames)
        EXPECT_EQ(library::SafeFileName(QString::fromUtf8(named.title)).toStdString(), named.file)
            << named.title;
    const QString longTitle = QString(300, u'a');
    EXPECT_LE(library::SafeFileName(longTitle).size(), 105);
}

TEST(LibraryRing, writesTheConvertersTextAndKeepsAnotherMethodsFile) {
    QTemporaryDir dir;
    library::LibraryMethod method{QStringLiteral("Cambridge Surprise Minor"),
                                  6,
                                  {},
                                  false,
                                  false,
                                  24,
                                  QStringLiteral("156342"),
                                  QStringLiteral("-36-14-12-36-14-56,12")};
    QString error;
    const QString path = library::WriteMethodFile(method, dir.filePath("methods"), error);
    ASSERT_EQ(path, dir.filePath("methods/cambridge-surprise-minor.zelq")) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("@(\"Cambridge Surprise Minor\", 6, 6, 0)")) << text.toStdString();
    // The same method again: the same file. Another folding to that name: a file of its own.
    EXPECT_EQ(library::WriteMethodFile(method, dir.filePath("methods"), error), path);
    method.title = QStringLiteral("Cambridge Surprise Minor!");
    EXPECT_EQ(library::WriteMethodFile(method, dir.filePath("methods"), error),
              dir.filePath("methods/cambridge-surprise-minor-2.zelq"));
    method.notation = QStringLiteral("-37");
    EXPECT_TRUE(library::WriteMethodFile(method, dir.filePath("methods"), error).isEmpty());
    EXPECT_TRUE(error.contains(u"place 7")) << error.toStdString();
}

} // namespace

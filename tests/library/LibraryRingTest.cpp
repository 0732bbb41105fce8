// Library methods written as Zelq files: safe names, the converter's text, and names that
// collide.

#include "library/LibraryRing.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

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

library::LibraryMethod CambridgeMinor() {
    return {QStringLiteral("Cambridge Surprise Minor"),
            6,
            {},
            false,
            false,
            24,
            QStringLiteral("156342"),
            QStringLiteral("-36-14-12-36-14-56,12")};
}

TEST(LibraryRing, writesTheConvertersTextAndKeepsAnotherMethodsFile) {
    QTemporaryDir dir;
    library::LibraryMethod method = CambridgeMinor();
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

// Something else of the method's name (here a FIFO, which an open would wait on for ever) is
// kept and passed over, as another method's file is.
TEST(LibraryRing, aFifoOfTheNameIsPassedOverAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("methods")));
    const QString fifo = dir.filePath("methods/cambridge-surprise-minor.zelq");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ::alarm(20); // a blocked open ends the test program rather than hanging the run
    QString error;
    const QString path = library::WriteMethodFile(CambridgeMinor(), dir.filePath("methods"), error);
    ::alarm(0);
    EXPECT_EQ(path, dir.filePath("methods/cambridge-surprise-minor-2.zelq")) << error.toStdString();
}

void MakeMethodsFolder(const std::string& folder) {
    ::mkdir((folder + "/methods").c_str(), 0755);
}

// A folder that cannot be written: the error names the file or folder and the system's reason.
TEST(LibraryRing, aReadOnlyFolderSaysWhatCouldNotBeWritten) {
    for (const bool methodsExists : {false, true}) {
        SmallDisk disk(SmallDisk::ReadOnly, 0, methodsExists ? MakeMethodsFolder : nullptr);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Why();
        const QString dir = QString::fromStdString(disk.Path()) + QStringLiteral("/methods");
        QString error;
        EXPECT_TRUE(library::WriteMethodFile(CambridgeMinor(), dir, error).isEmpty());
        const QString expected = methodsExists
                                     ? QStringLiteral("Cannot write the method file %1/%2: "
                                                      "Read-only file system")
                                           .arg(dir, "cambridge-surprise-minor.zelq")
                                     : QStringLiteral("Cannot make the folder %1: Read-only "
                                                      "file system")
                                           .arg(dir);
        EXPECT_EQ(error, expected);
    }
}

} // namespace

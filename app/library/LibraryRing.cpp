#include "library/LibraryRing.h"

#include "library/LibraryIndex.h"
#include "library/LibrarySearch.h"
#include "notation/convert/NotationToZelq.h"

#include "common/SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace library {

namespace {

constexpr int kMaxNameLength = 100; // characters of a file name before ".zelq"

// The file's whole text, or nothing when it cannot be read. Only a regular file is opened: a
// FIFO of that name would wait for a writer for ever.
QByteArray Contents(const QString& path) {
    std::string error;
    const int fd = files::OpenForReading(QFile::encodeName(path).toStdString(), error);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// The folder `dir` and those above it, made when missing; false with the reason in `error`.
bool MakeFolder(const QString& dir, QString& error) {
    std::error_code failure;
    const std::filesystem::path path(QFile::encodeName(dir).toStdString());
    if (std::filesystem::create_directories(path, failure) || std::filesystem::is_directory(path))
        return true;
    error = QStringLiteral("Cannot make the folder %1: %2")
                .arg(dir, QString::fromStdString(failure ? failure.message() : "not a folder"));
    return false;
}

} // namespace

QString SafeFileName(const QString& title) {
    QString name;
    for (const QChar c : QString::fromStdString(FoldTitle(title)).trimmed()) {
        if (c == u' ')
            name += u'-';
        else if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
    }
    name.truncate(kMaxNameLength);
    while (name.endsWith(u'-'))
        name.chop(1);
    return (name.isEmpty() ? QStringLiteral("method") : name) + QStringLiteral(".zelq");
}

QString WriteMethodFile(const LibraryMethod& method, const QString& dir, QString& error) {
    std::string why;
    const auto text = notation::ZelqFromNotation(method.notation.toStdString(), method.stage,
                                                 method.title.toStdString(), why);
    if (!text) {
        error = QStringLiteral("%1 cannot be converted: %2")
                    .arg(method.title, QString::fromStdString(why));
        return {};
    }
    const QByteArray bytes = QByteArray::fromStdString(*text);
    if (!MakeFolder(dir, error))
        return {};
    const QString name = SafeFileName(method.title);
    const QString base = name.chopped(5); // without ".zelq"
    QString path = dir + u'/' + name;
    for (int n = 2; QFileInfo::exists(path) && Contents(path) != bytes; ++n)
        path = dir + u'/' + base + u'-' + QString::number(n) + QStringLiteral(".zelq");
    if (Contents(path) == bytes)
        return path; // this method's own file, already written
    if (!files::WriteWholeFile(QFile::encodeName(path).toStdString(), bytes.toStdString(), why)) {
        error = QStringLiteral("Cannot write the method file %1: %2")
                    .arg(path, QString::fromStdString(why));
        return {};
    }
    return path;
}

std::string ResolveImportedTitle(std::string& file, int& stage) {
    if (file.empty() || QFileInfo::exists(QString::fromStdString(file)))
        return {};
    QString error;
    const auto methods = LoadIndex(IndexPath(), error);
    if (!methods)
        return {}; // no library imported: the name is no title
    const LibrarySearch search(*methods);
    const LibraryMethod* method = search.FindTitle(QString::fromStdString(file));
    if (method == nullptr)
        return {};
    const QString path = WriteMethodFile(*method, MethodsDir(), error);
    if (path.isEmpty())
        return error.toStdString();
    file = QFile::encodeName(path).toStdString();
    stage = method->stage;
    return {};
}

} // namespace library

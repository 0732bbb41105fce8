#include "library/LibraryRing.h"

#include "library/LibraryIndex.h"
#include "library/LibrarySearch.h"
#include "notation/convert/NotationToZelq.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace library {

namespace {

constexpr int kMaxNameLength = 100; // characters of a file name before ".zelq"

// The file's whole text, or nothing when it cannot be read.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("the folder %1 cannot be made").arg(dir);
        return {};
    }
    const QString name = SafeFileName(method.title);
    const QString base = name.chopped(5); // without ".zelq"
    QString path = dir + u'/' + name;
    for (int n = 2; QFileInfo::exists(path) && Contents(path) != bytes; ++n)
        path = dir + u'/' + base + u'-' + QString::number(n) + QStringLiteral(".zelq");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return {};
    }
    return path;
}

void ResolveImportedTitle(std::string& file, int& stage) {
    if (file.empty() || QFileInfo::exists(QString::fromStdString(file)))
        return;
    QString error;
    const auto methods = LoadIndex(IndexPath(), error);
    if (!methods)
        return;
    const LibrarySearch search(*methods);
    const LibraryMethod* method = search.FindTitle(QString::fromStdString(file));
    if (method == nullptr)
        return;
    const QString path = WriteMethodFile(*method, MethodsDir(), error);
    if (path.isEmpty())
        return;
    file = QFile::encodeName(path).toStdString();
    stage = method->stage;
}

} // namespace library

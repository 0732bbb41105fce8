#include "library/LibrarySource.h"

#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>

namespace library {

namespace {

QString TooLarge(qint64 size) {
    return QStringLiteral("the library is %1 MB of XML; more than %2 MB is no methods library")
        .arg(size >> 20)
        .arg(kMaxLibraryBytes >> 20);
}

bool IsZip(QFile& file) {
    const QByteArray start = file.peek(4);
    return start == QByteArrayLiteral("PK\x03\x04");
}

// The first *.xml entry of the zip at `path`, open for reading.
LibrarySource OpenZipEntry(const QString& path) {
    // The file device keeps its archive alive: QuaZipFile reads through the QuaZip it names.
    struct ZipEntry : QuaZipFile {
        explicit ZipEntry(std::unique_ptr<QuaZip> zip)
            : QuaZipFile(zip.get()), archive(std::move(zip)) {}
        ~ZipEntry() override { close(); }
        std::unique_ptr<QuaZip> archive;
    };
    auto zip = std::make_unique<QuaZip>(path);
    if (!zip->open(QuaZip::mdUnzip))
        return {nullptr, 0,
                QStringLiteral("the zip file cannot be read (error %1)").arg(zip->getZipError())};
    for (bool more = zip->goToFirstFile(); more; more = zip->goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip->getCurrentFileInfo(&info) || !info.name.endsWith(u".xml", Qt::CaseInsensitive))
            continue;
        if (static_cast<qint64>(info.uncompressedSize) > kMaxLibraryBytes)
            return {nullptr, 0, TooLarge(static_cast<qint64>(info.uncompressedSize))};
        auto entry = std::make_shared<ZipEntry>(std::move(zip));
        if (!entry->open(QIODevice::ReadOnly))
            return {nullptr, 0, QStringLiteral("the zip file's %1 cannot be read").arg(info.name)};
        return {entry, static_cast<qint64>(info.uncompressedSize), {}};
    }
    return {nullptr, 0, QStringLiteral("the zip file holds no .xml file")};
}

} // namespace

LibrarySource OpenLibrarySource(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {nullptr, 0, QStringLiteral("%1 is no file").arg(path)};
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return {nullptr, 0, file->errorString()};
    if (IsZip(*file))
        return OpenZipEntry(path);
    if (file->size() > kMaxLibraryBytes)
        return {nullptr, 0, TooLarge(file->size())};
    return {file, file->size(), {}};
}

} // namespace library

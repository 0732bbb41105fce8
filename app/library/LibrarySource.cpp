#include "library/LibrarySource.h"

#include "common/SafeFiles.h"

#include <QFile>

#include <quazip.h>
#include <quazipfile.h>

namespace library {

namespace {

QString TooLarge(qint64 size) {
    return QStringLiteral("the library is %1 MB of XML; more than %2 MB is no methods library")
        .arg(size >> 20)
        .arg(kMaxLibraryBytes >> 20);
}

QString Damaged(const QString& why) {
    return QStringLiteral("the zip file is damaged: %1").arg(why);
}

QString NoLibrary() {
    return QStringLiteral("the zip file holds no methods library: no .xml file in it");
}

bool IsZip(QFile& file) {
    return file.peek(4) == QByteArrayLiteral("PK\x03\x04");
}

// One entry of a zip, read through the archive that holds it. QuaZipFile reads through the
// QuaZip it names and, when destroyed, closes through it again; the archive reads through
// the file. So all three are owned here and let go in that order: entry, archive, file.
class ZipEntry : public QIODevice {
public:
    explicit ZipEntry(std::unique_ptr<QFile> file)
        : m_file(std::move(file)), m_zip(std::make_unique<QuaZip>(m_file.get())) {}

    ~ZipEntry() override {
        m_entry.reset();
        m_zip.reset();
        m_file.reset();
    }

    // Opens the archive and its first *.xml entry; empty, or why not.
    QString Open() {
        if (!m_zip->open(QuaZip::mdUnzip))
            return Damaged(QStringLiteral("it is cut short or is no zip file"));
        if (m_zip->getEntriesCount() == 0)
            return NoLibrary();
        bool found = false;
        for (bool more = m_zip->goToFirstFile(); more; more = m_zip->goToNextFile()) {
            QuaZipFileInfo64 info;
            found = m_zip->getCurrentFileInfo(&info) &&
                    info.name.endsWith(u".xml", Qt::CaseInsensitive);
            if (found) {
                m_name = info.name;
                m_size = static_cast<qint64>(info.uncompressedSize);
                break;
            }
        }
        if (!found && m_zip->getZipError() != UNZ_OK)
            return Damaged(QStringLiteral("its list of files cannot be read"));
        if (!found)
            return NoLibrary();
        if (m_size > kMaxLibraryBytes)
            return TooLarge(m_size);
        m_entry = std::make_unique<QuaZipFile>(m_zip.get());
        if (!m_entry->open(QIODevice::ReadOnly))
            return Damaged(QStringLiteral("its %1 cannot be read").arg(m_name));
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return {};
    }

    qint64 Size() const { return m_size; }

    // Reads the rest of the entry, then checks its length and its CRC; empty when both hold.
    QString Finish() {
        char rest[1 << 16];
        while (readData(rest, sizeof rest) > 0) {
        }
        if (m_entry->getZipError() != UNZ_OK)
            return Damaged(QStringLiteral("its %1 cannot be read to the end").arg(m_name));
        if (m_given != m_size)
            return Damaged(QStringLiteral("its %1 gives %2 bytes, not the %3 its header says")
                               .arg(m_name)
                               .arg(m_given)
                               .arg(m_size));
        m_entry->close();
        if (m_entry->getZipError() != UNZ_OK)
            return Damaged(
                QStringLiteral("the check of its %1 fails (its CRC does not match)").arg(m_name));
        return {};
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 read = m_entry->read(data, maxSize);
        m_given += std::max<qint64>(read, 0);
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QuaZipFile> m_entry;
    QString m_name;
    qint64 m_size = 0;
    qint64 m_given = 0; // bytes the entry has given
};

} // namespace

LibrarySource OpenLibrarySource(const QString& path) {
    LibrarySource source;
    std::string why;
    const int fd = files::OpenForReading(QFile::encodeName(path).toStdString(), why);
    if (fd < 0) {
        source.error = QStringLiteral("it cannot be opened: %1").arg(QString::fromStdString(why));
        return source;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        source.error = QStringLiteral("it cannot be opened: %1").arg(file->errorString());
        return source;
    }
    // The end of a central directory first: a zip of no entries.
    if (file->peek(4) == QByteArrayLiteral("PK\x05\x06")) {
        source.error = NoLibrary();
        return source;
    }
    if (IsZip(*file)) {
        auto entry = std::make_unique<ZipEntry>(std::move(file));
        source.error = entry->Open();
        if (!source.error.isEmpty())
            return source;
        ZipEntry* opened = entry.get();
        source.size = opened->Size();
        source.finish = [opened] { return opened->Finish(); };
        source.device = std::move(entry);
        return source;
    }
    if (file->size() > kMaxLibraryBytes) {
        source.error = TooLarge(file->size());
        return source;
    }
    source.size = file->size();
    source.device = std::move(file);
    return source;
}

} // namespace library

#include "library/LibraryIndex.h"

#include "common/SafeFiles.h"
#include "library/LibraryLimits.h"
#include "library/LibraryReader.h"
#include "library/LibrarySource.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <filesystem>

namespace library {

namespace {

constexpr quint32 kMagic = 0x564d4c42; // "VMLB"
constexpr quint32 kVersion = 1;
constexpr quint32 kNull = 0xffffffff; // QDataStream's length of a null QByteArray

enum Flags : quint8 { kLittle = 1, kDifferential = 2 };

QString Damaged() {
    return QStringLiteral("the methods library's index is damaged: import the library again");
}

// Texts are kept as UTF-8, after their length as QDataStream writes a QByteArray's: half the
// file of QString's own UTF-16.
void WriteText(QDataStream& out, const QString& text) {
    out << text.toUtf8();
}

// A text of at most `bound` characters, read without taking more: a length beyond what such a
// text can be in UTF-8 (three bytes for each UTF-16 unit) is damage, refused before any byte
// is held. False when the index is damaged.
bool ReadText(QDataStream& in, int bound, QString& text) {
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok)
        return false;
    if (length == kNull || length == 0) {
        text.clear();
        return true;
    }
    if (length > quint32(bound) * 3)
        return false;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (in.readRawData(bytes.data(), int(length)) != int(length))
        return false;
    text = QString::fromUtf8(bytes);
    return text.size() <= bound;
}

// Why the index cannot hold `methods`, or empty: what it holds must load again.
QString WhyNotIndexable(const std::vector<LibraryMethod>& methods) {
    if (methods.size() > std::size_t(kMaxMethods))
        return QStringLiteral("%1 methods are more than the index can hold (%2)")
            .arg(methods.size())
            .arg(QLocale(QLocale::English).toString(kMaxMethods));
    for (const LibraryMethod& method : methods) {
        if (method.title.size() > kMaxTitleChars || method.notation.size() > kMaxNotationChars ||
            method.classification.size() > kMaxClassificationChars ||
            method.leadHead.size() > kMaxLeadHeadChars)
            return QStringLiteral("a method has a text longer than the index can hold: %1")
                .arg(method.title.left(80));
    }
    return {};
}

} // namespace

QString DataDir() {
    // The headless modes run before the window names the program: name it as the window does.
    if (QCoreApplication::applicationName().isEmpty() ||
        QCoreApplication::organizationName().isEmpty()) {
        QCoreApplication::setOrganizationName(QStringLiteral("Qerano"));
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString IndexPath() {
    return DataDir() + QStringLiteral("/methods-library.index");
}

QString MethodsDir() {
    return DataDir() + QStringLiteral("/methods");
}

bool SaveIndex(const std::vector<LibraryMethod>& methods, const QString& path, QString& error) {
    error = WhyNotIndexable(methods);
    if (!error.isEmpty())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << kMagic << kVersion << quint32(methods.size());
    for (const LibraryMethod& method : methods) {
        const quint8 flags =
            (method.little ? kLittle : 0) | (method.differential ? kDifferential : 0);
        WriteText(out, method.title);
        out << qint32(method.stage);
        WriteText(out, method.classification);
        out << flags << qint32(method.leadLength);
        WriteText(out, method.leadHead);
        WriteText(out, method.notation);
    }
    if (out.status() != QDataStream::Ok) {
        error = QStringLiteral("the index could not be put together");
        return false;
    }
    // The data folder may not be there yet; on a full disk making it fails as writing would.
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    if (made) {
        error = QStringLiteral("the folder %1 cannot be made: %2")
                    .arg(QFileInfo(path).absolutePath(), QString::fromStdString(made.message()));
        return false;
    }
    std::string why;
    if (!files::WriteWholeFile(file.string(), std::string_view(bytes.constData(), bytes.size()),
                               why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

std::optional<std::vector<LibraryMethod>> LoadIndex(const QString& path, QString& error) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::error_code status;
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, status))) {
        error = QStringLiteral("no methods library has been imported");
        return std::nullopt;
    }
    std::string why;
    const int fd = files::OpenForReading(name, why);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = QStringLiteral("the methods library's index %1 cannot be read: %2")
                    .arg(path, fd < 0 ? QString::fromStdString(why) : file.errorString());
        return std::nullopt;
    }
    QDataStream in(&file);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (magic != kMagic || version != kVersion || count > quint32(kMaxMethods)) {
        error = Damaged();
        return std::nullopt;
    }
    // Grown as read, so a damaged count ends at the file's end rather than in the allocator.
    std::vector<LibraryMethod> methods;
    bool whole = true;
    while (whole && methods.size() < count) {
        LibraryMethod& method = methods.emplace_back();
        qint32 stage = 0, leadLength = 0;
        quint8 flags = 0;
        whole = ReadText(in, kMaxTitleChars, method.title);
        in >> stage;
        whole = whole && ReadText(in, kMaxClassificationChars, method.classification);
        in >> flags >> leadLength;
        whole = whole && ReadText(in, kMaxLeadHeadChars, method.leadHead) &&
                ReadText(in, kMaxNotationChars, method.notation) && in.status() == QDataStream::Ok;
        method.stage = stage;
        method.leadLength = leadLength;
        method.little = flags & kLittle;
        method.differential = flags & kDifferential;
    }
    if (!whole || in.status() != QDataStream::Ok) {
        error = Damaged();
        return std::nullopt;
    }
    return methods;
}

ImportResult ImportLibrary(const QString& file, const QString& indexPath,
                           const std::function<void(int percent)>& progress,
                           const std::atomic_bool* cancelled) {
    ImportResult result;
    const QString name = QFileInfo(file).fileName();
    const auto fail = [&](const QString& why) {
        result.message = QStringLiteral("%1 was not imported: %2. The methods library you had "
                                        "before is kept.")
                             .arg(name, why);
        return result;
    };
    LibrarySource source = OpenLibrarySource(file);
    if (!source.device)
        return fail(source.error);
    const qint64 size = std::max<qint64>(source.size, 1);
    int shown = -1; // the percentage last reported
    const auto report = [&](int percent) {
        if (progress && percent != shown)
            progress(percent);
        shown = percent;
    };
    const ReadResult read = ReadLibrary(
        *source.device,
        [&](qint64 bytes) { report(static_cast<int>(std::min<qint64>(bytes * 95 / size, 95))); },
        cancelled);
    if (!read.error.isEmpty())
        return fail(read.error);
    // A zip entry's CRC is known only at its end: a damaged entry must not replace the index.
    if (source.finish) {
        if (const QString why = source.finish(); !why.isEmpty())
            return fail(why);
    }
    if (cancelled != nullptr && cancelled->load())
        return fail(QStringLiteral("the import was cancelled"));
    QString error;
    if (!SaveIndex(read.methods, indexPath, error))
        return fail(QStringLiteral("the index could not be written: %1").arg(error));
    report(100);
    result.ok = true;
    result.methods = static_cast<int>(read.methods.size());
    result.skipped = read.skipped;
    result.message = QStringLiteral("%1 methods imported from %2.").arg(result.methods).arg(name);
    if (read.skipped > 0)
        result.message += QStringLiteral(" %1 could not be rung and were left out: %2.")
                              .arg(read.skipped)
                              .arg(SkippedText(read));
    return result;
}

} // namespace library

#include "library/LibraryIndex.h"

#include "library/LibraryReader.h"
#include "library/LibrarySource.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace library {

namespace {

constexpr quint32 kMagic = 0x564d4c42; // "VMLB"
constexpr quint32 kVersion = 1;
constexpr quint32 kMaxMethods = 1000000; // some forty times the library

enum Flags : quint8 { kLittle = 1, kDifferential = 2 };

// Texts are kept as UTF-8: half the file of QString's own UTF-16.
void WriteText(QDataStream& out, const QString& text) {
    out << text.toUtf8();
}

QString ReadText(QDataStream& in) {
    QByteArray bytes;
    in >> bytes;
    return QString::fromUtf8(bytes);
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QDataStream out(&file);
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
    if (out.status() != QDataStream::Ok || !file.commit()) {
        error = QStringLiteral("the index could not be written: %1").arg(file.errorString());
        return false;
    }
    return true;
}

std::optional<std::vector<LibraryMethod>> LoadIndex(const QString& path, QString& error) {
    QFile file(path);
    if (!file.exists()) {
        error = QStringLiteral("no methods library has been imported");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QDataStream in(&file);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (magic != kMagic || version != kVersion || count > kMaxMethods) {
        error = QStringLiteral("the methods library's index is damaged: import the library again");
        return std::nullopt;
    }
    // Grown as read, so a damaged count ends at the file's end rather than in the allocator.
    std::vector<LibraryMethod> methods;
    while (methods.size() < count && in.status() == QDataStream::Ok) {
        LibraryMethod& method = methods.emplace_back();
        qint32 stage = 0, leadLength = 0;
        quint8 flags = 0;
        method.title = ReadText(in);
        in >> stage;
        method.classification = ReadText(in);
        in >> flags >> leadLength;
        method.leadHead = ReadText(in);
        method.notation = ReadText(in);
        method.stage = stage;
        method.leadLength = leadLength;
        method.little = flags & kLittle;
        method.differential = flags & kDifferential;
    }
    if (in.status() != QDataStream::Ok) {
        error = QStringLiteral("the methods library's index is damaged: import the library again");
        return std::nullopt;
    }
    return methods;
}

ImportResult ImportLibrary(const QString& file, const QString& indexPath,
                           const std::function<void(int percent)>& progress) {
    ImportResult result;
    const QString name = QFileInfo(file).fileName();
    const auto fail = [&](const QString& why) {
        result.message = QStringLiteral("%1 was not imported: %2. The methods library you had "
                                        "before is kept.")
                             .arg(name, why);
        return result;
    };
    const LibrarySource source = OpenLibrarySource(file);
    if (!source.device)
        return fail(source.error);
    const qint64 size = std::max<qint64>(source.size, 1);
    const Progress report = [&](qint64 bytes) {
        if (progress)
            progress(static_cast<int>(std::min<qint64>(bytes * 95 / size, 95)));
    };
    const ReadResult read = ReadLibrary(*source.device, report);
    if (!read.error.isEmpty())
        return fail(read.error);
    QString error;
    if (!SaveIndex(read.methods, indexPath, error))
        return fail(error);
    if (progress)
        progress(100);
    result.ok = true;
    result.methods = static_cast<int>(read.methods.size());
    result.skipped = read.skipped;
    result.message = QStringLiteral("%1 methods imported from %2.").arg(result.methods).arg(name);
    if (read.skipped > 0)
        result.message += QStringLiteral(" %1 could not be rung and were left out; the first: %2.")
                              .arg(read.skipped)
                              .arg(read.firstSkipped);
    return result;
}

} // namespace library

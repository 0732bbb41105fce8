#include "platform/registry/SettingsRegistry.h"

#include "common/SafeFiles.h"
#include "platform/registry/MemoryRegistry.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::size_t g_writes = 0; // times the store wrote the settings file
std::string g_problem;    // the first problem with the settings file; empty while none

void NoteProblem(const QString& text) {
    if (g_problem.empty())
        g_problem = text.toStdString();
}

// Says so, once, when the file cannot be written because its folder, or a folder that should
// hold it, is not one that may be written. Looks, never opens.
void NoteUnwritableFolder(const QString& fileName) {
    QString folder = QFileInfo(fileName).path();
    while (!QFileInfo::exists(folder) && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    if (!QFileInfo(folder).isDir()) {
        NoteProblem(QStringLiteral("Settings cannot be saved: %1 is a file, not a folder. Vantrel "
                                   "runs on its defaults.")
                        .arg(folder));
        return;
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        const int error = errno;
        NoteProblem(error == EROFS || error == EACCES || error == EPERM
                        ? QStringLiteral("Settings cannot be saved: %1 is read-only, so changes "
                                         "last only until Vantrel closes.")
                              .arg(folder)
                        : QStringLiteral("Settings cannot be saved: %1: %2. Changes last only "
                                         "until Vantrel closes.")
                              .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
    }
}

constexpr std::string_view kRootPath = "Software\\Qerano\\Vantrel"; // the program's own key
const QString kDefaultValueKey = QStringLiteral("(Default)");       // the empty value name

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameValueName(text.substr(0, prefix.size()), prefix);
}

// "Software\\Qerano\\Vantrel\\Config" → "Config"; nothing for a path outside the program's key.
std::optional<QString> GroupOfPath(std::string_view path) {
    if (!StartsWithNoCase(path, kRootPath)) {
        return std::nullopt;
    }
    std::string_view rest = path.substr(kRootPath.size());
    if (!rest.empty() && rest.front() != '\\') {
        return std::nullopt; // "Software\\Qerano\\VantrelX"
    }
    QStringList parts;
    for (const QString& part : QString::fromUtf8(rest).split(u'\\', Qt::SkipEmptyParts)) {
        if (part.contains(u'/')) {
            return std::nullopt;
        }
        parts << part;
    }
    return parts.join(u'/');
}

// The settings key of a value name; nothing for names QSettings would take as a group path.
std::optional<QString> KeyOfName(const std::string& name) {
    if (name.empty()) {
        return kDefaultValueKey;
    }
    if (name.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    return QString::fromUtf8(name);
}

std::string NameOfKey(const QString& key) {
    return key == kDefaultValueKey ? std::string() : key.toUtf8().toStdString();
}

RegistryValue ToRegistryValue(const QVariant& variant) {
    switch (variant.typeId()) {
    case QMetaType::QString:
        return RegistryValue::Text(variant.toString().toUtf8().toStdString());
    case QMetaType::QByteArray: {
        QByteArray bytes = variant.toByteArray();
        return RegistryValue::Binary({bytes.begin(), bytes.end()});
    }
    case QMetaType::QStringList: {
        std::vector<std::string> list;
        for (const QString& item : variant.toStringList()) {
            list.push_back(item.toUtf8().toStdString());
        }
        return RegistryValue::TextList(list);
    }
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return RegistryValue::Number(static_cast<DWORD>(variant.toLongLong()));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return RegistryValue::Number(static_cast<DWORD>(variant.toULongLong()));
    default:
        return {REG_NONE, {}};
    }
}

std::optional<QVariant> ToVariant(const RegistryValue& value) {
    const std::vector<BYTE>& data = value.data;
    auto text = [](auto first, auto last) {
        return QString::fromUtf8(reinterpret_cast<const char*>(&*first), last - first);
    };
    switch (value.type) {
    case REG_SZ: {
        auto end = std::find(data.begin(), data.end(), 0);
        return data.empty() ? QString() : text(data.begin(), end);
    }
    case REG_BINARY:
        return QByteArray(reinterpret_cast<const char*>(data.data()),
                          static_cast<qsizetype>(data.size()));
    case REG_DWORD:
        if (data.size() != 4) {
            return std::nullopt;
        }
        return QVariant::fromValue(
            static_cast<uint>(data[0] | data[1] << 8 | data[2] << 16 | DWORD(data[3]) << 24));
    case REG_MULTI_SZ: {
        QStringList list;
        auto first = data.begin();
        while (first != data.end() && *first != 0) { // an empty item ends the list
            auto end = std::find(first, data.end(), 0);
            list << text(first, end);
            first = end == data.end() ? end : end + 1;
        }
        return list;
    }
    default:
        return std::nullopt;
    }
}

// Files QSettings failed to read, with the size and time they had then. QSettings keeps parsed
// files in a cache and reports the failure only to the object that parsed them, so the verdict
// is kept here until the file changes.
struct FileStamp {
    qint64 size = -1;   // bytes, -1 when missing
    QDateTime modified; // last modification
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& fileName) {
    QFileInfo info(fileName);
    return info.exists() ? FileStamp{info.size(), info.lastModified()} : FileStamp{};
}

std::map<QString, FileStamp>& UnsafeFiles() {
    static std::map<QString, FileStamp> files;
    return files;
}

// True when the file holds a zero byte, which no settings text has: it is not a settings file
// (a binary file, or one cut short by a crash), and what QSettings read from it means
// nothing. Looked at once for each size and time of the file, never blocking.
bool HoldsBinaryBytes(const QString& fileName, const FileStamp& stamp) {
    static std::map<QString, std::pair<FileStamp, bool>> looked;
    if (stamp.size <= 0)
        return false;
    auto it = looked.find(fileName);
    if (it != looked.end() && it->second.first == stamp)
        return it->second.second;
    std::string error;
    const int fd = files::OpenForReading(QFile::encodeName(fileName).toStdString(), error);
    bool binary = false;
    if (fd >= 0) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            binary = file.read(64 * 1024).contains('\0');
        else
            ::close(fd);
    }
    looked[fileName] = {stamp, binary};
    return binary;
}

// False when the file behind `settings` must not be written.
bool SafeToWrite(const QSettings& settings) {
    std::map<QString, FileStamp>& unsafe = UnsafeFiles();
    const QString fileName = settings.fileName();
    const FileStamp stamp = StampOf(fileName);
    const QString unread = QStringLiteral("The settings file %1 could not be read; Vantrel runs "
                                          "on its defaults.")
                               .arg(fileName);
    if (settings.status() != QSettings::NoError) {
        unsafe[fileName] = stamp;
        NoteProblem(unread);
        return false;
    }
    auto it = unsafe.find(fileName);
    if (it != unsafe.end()) {
        if (it->second == stamp) {
            NoteProblem(unread);
            return false;
        }
        unsafe.erase(it);
    }
    if (HoldsBinaryBytes(fileName, stamp))
        NoteProblem(unread); // QSettings made what it could of it; the rest is lost
    return true;
}

// The user's settings file where QSettings places it for "Qerano"/"Vantrel" (following
// QSettings::setPath), found without reading it: a probe under a name no file has gives the
// directory.
QString UserSettingsFile() {
    const QString probe = QStringLiteral("Vantrel-settings-path-probe");
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, probe, probe);
    const QString configDir = QFileInfo(QFileInfo(settings.fileName()).path()).path();
    return configDir + QStringLiteral("/Qerano/Vantrel.conf");
}

// The first write failure since TakeSettingsWriteError last asked; empty when none.
std::string& WriteError() {
    static std::string error;
    return error;
}

// Why the settings file `fileName` could not be written, in words, found after the fact.
std::string WhyNotWritten(const QString& fileName) {
    QFileInfo folder(QFileInfo(fileName).absolutePath());
    while (!folder.exists() && !folder.isRoot()) // the nearest folder that is there
        folder = QFileInfo(folder.absolutePath());
    const QByteArray path = QFile::encodeName(folder.absoluteFilePath());
    if (::access(path.constData(), W_OK) != 0)
        return errno == EROFS ? "the settings folder is read-only"
                              : "the settings folder may not be written";
    struct statvfs disk {};
    if (::statvfs(path.constData(), &disk) == 0 && disk.f_bavail == 0)
        return "the disk holding the settings is full";
    if (QFileInfo(fileName).exists() &&
        ::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
        return "the settings file is read-only";
    return "the settings file could not be written";
}

void NoteWriteFailed(const std::string& why) {
    if (WriteError().empty())
        WriteError() = why;
}

// Writes the file and says so, once, when that failed. False on failure.
bool SyncAndCheck(QSettings& settings) {
    ++g_writes;
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    NoteWriteFailed(WhyNotWritten(settings.fileName()));
    NoteUnwritableFolder(settings.fileName());
    NoteProblem(QStringLiteral("Settings cannot be saved: writing %1 failed, so changes last only "
                               "until Vantrel closes.")
                    .arg(settings.fileName()));
    return false;
}

// The store the program runs on while its settings file is unusable: in memory, so the method
// list and every setting hold between keys until the program closes, and what is in the file's
// place is left as it was. Kept for one file: a run pointed at another file starts afresh, and
// a file put right is used again.
struct StandInStore {
    QString fileName;
    std::shared_ptr<MemoryRegistry> store;
};

StandInStore& StandIn() {
    static StandInStore standIn;
    return standIn;
}

// The unreadable settings file `fileName` renamed to the first free "NAME.unreadable",
// "NAME.unreadable-2", …; the new name, or "" when it could not be moved.
QString BackUpUnreadable(const QString& fileName) {
    for (int k = 1; k <= 100; ++k) {
        const QString backup = fileName + QStringLiteral(".unreadable") +
                               (k == 1 ? QString() : QStringLiteral("-%1").arg(k));
        const QByteArray to = QFile::encodeName(backup);
        struct stat status {};
        if (::lstat(to.constData(), &status) == 0)
            continue;
        return ::rename(QFile::encodeName(fileName).constData(), to.constData()) == 0 ? backup
                                                                                      : QString();
    }
    return {};
}

// True, with the problem noted, when the settings file can be neither read nor written: a
// folder, FIFO or device in its place, or a file in its folder's place. Text that could not be
// read (a binary file, garbage, one cut short) is moved aside to a backup, said so, and a new
// file begins; only when it cannot be moved is the run left on its defaults in memory. Looks
// before anything opens it, so nothing blocks.
bool SettingsFileUnusable(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        NoteProblem((info.isDir() ? QStringLiteral("Settings cannot be saved: %1 is a folder, not "
                                                   "a file. Vantrel runs on its defaults.")
                                  : QStringLiteral("Settings cannot be saved: %1 is not a regular "
                                                   "file. Vantrel runs on its defaults."))
                        .arg(fileName));
        return true;
    }
    QString folder = info.path();
    while (!QFileInfo::exists(folder) && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    if (!QFileInfo(folder).isDir()) {
        NoteUnwritableFolder(fileName);
        return true;
    }
    if (!info.exists())
        return false;
    // Qt reports a parse error only to the first reader of a file in a process: the file is
    // remembered as unusable until it changes.
    const FileStamp stamp = StampOf(fileName);
    std::map<QString, FileStamp>& unsafe = UnsafeFiles();
    const auto known = unsafe.find(fileName);
    bool unreadable = known != unsafe.end() && known->second == stamp;
    bool garbled = false; // text or bytes no setting can be read from, as against no access
    if (!unreadable) {
        QSettings settings(fileName, QSettings::NativeFormat);
        (void)settings.allKeys(); // parsed at its first use: before, its status says nothing
        unreadable = settings.status() != QSettings::NoError;
        garbled = settings.status() == QSettings::FormatError;
        if (unreadable)
            unsafe[fileName] = stamp;
    }
    if (!unreadable && HoldsBinaryBytes(fileName, stamp))
        unreadable = garbled = true;
    if (!unreadable)
        return false;
    // Garbled, it is kept beside as it was and the settings start again from the defaults:
    // what the user is told is what happened.
    if (const QString backup = garbled ? BackUpUnreadable(fileName) : QString();
        !backup.isEmpty()) {
        NoteProblem(QStringLiteral("The settings file %1 could not be read: it is kept as %2, "
                                   "and Vantrel starts again from its defaults.")
                        .arg(fileName, backup));
        return false;
    }
    NoteProblem(QStringLiteral("The settings file %1 could not be read; Vantrel runs on its "
                               "defaults.")
                    .arg(fileName));
    return true;
}

class SettingsKey;

// Writes held back while a ScopedSettingsBatch lives. QSettings objects on one file share its
// unwritten changes, so syncing any one of them writes everything held back, once.
struct HeldWrites {
    int depth = 0;                                // batches alive
    std::set<SettingsKey*> keys;                  // open keys with changes held back
    std::vector<std::unique_ptr<QSettings>> kept; // of keys closed meanwhile, kept unsynced
};

HeldWrites& Held() {
    static HeldWrites held;
    return held;
}

class SettingsKey : public RegistryKey {
public:
    ~SettingsKey() override {
        // Closing would sync: keep the changes held back until the batch ends.
        if (Held().keys.erase(this) != 0)
            Held().kept.push_back(std::move(m_settings));
    }

    // Writes what this key holds back (and, with it, everything else on the file).
    void SyncHeld() { SyncAndCheck(*m_settings); }

    // `fileName` is a regular file or none yet: OpenKey has turned away anything else.
    SettingsKey(const QString& fileName, const QString& group, bool writable)
        : m_bOpenedWritable(writable) {
        if (writable) {
            NoteUnwritableFolder(fileName);
        }
        // Named by its file, QSettings reads no system-wide fallbacks: only the user's key.
        m_settings = std::make_unique<QSettings>(fileName, QSettings::NativeFormat);
        m_bWritable = writable && SafeToWrite(*m_settings);
        if (!group.isEmpty()) {
            m_settings->beginGroup(group);
        }
    }

    std::vector<NamedValue> Values() override {
        std::vector<NamedValue> values;
        if (!m_settings) {
            return values;
        }
        for (const QString& key : m_settings->childKeys()) {
            std::string name = NameOfKey(key);
            if (FindName(values, name) == nullptr) { // the first of names differing in case wins
                values.push_back({name, ToRegistryValue(m_settings->value(key))});
            }
        }
        return values;
    }

    LONG Set(const std::string& name, const RegistryValue& value) override {
        if (!m_bWritable) {
            NoteRefused();
            return ERROR_ACCESS_DENIED;
        }
        std::optional<QString> key = KeyOfName(name);
        std::optional<QVariant> variant = ToVariant(value);
        if (!key || !variant) {
            return ERROR_INVALID_PARAMETER;
        }
        QStringList same = KeysNamed(name);
        m_settings->setValue(same.isEmpty() ? *key : same.front(), *variant);
        return Flush();
    }

    LONG Delete(const std::string& name) override {
        if (!m_bWritable) {
            NoteRefused();
            return ERROR_ACCESS_DENIED;
        }
        QStringList same = KeysNamed(name);
        if (same.isEmpty() || !KeyOfName(name)) {
            return ERROR_FILE_NOT_FOUND;
        }
        for (const QString& key : same) {
            m_settings->remove(key);
        }
        return Flush();
    }

private:
    static const NamedValue* FindName(const std::vector<NamedValue>& values,
                                      const std::string& name) {
        for (const NamedValue& value : values) {
            if (SameValueName(value.name, name)) {
                return &value;
            }
        }
        return nullptr;
    }

    // The settings keys that name this value, in any letter case.
    QStringList KeysNamed(const std::string& name) const {
        // A name without letters ("1234", as the catalogue's are) has no other case: looked up
        // at once, not among every key, which a long catalogue would make slow.
        if (std::none_of(name.begin(), name.end(),
                         [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
            const std::optional<QString> key = KeyOfName(name);
            return key && m_settings->contains(*key) ? QStringList{*key} : QStringList{};
        }
        QStringList keys;
        for (const QString& key : m_settings->childKeys()) {
            if (SameValueName(NameOfKey(key), name)) {
                keys << key;
            }
        }
        return keys;
    }

    LONG Flush() {
        if (Held().depth > 0) {
            Held().keys.insert(this);
            return ERROR_SUCCESS;
        }
        return SyncAndCheck(*m_settings) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }

    // A key opened for writing that refuses: the file could not be read, or is no file.
    void NoteRefused() {
        if (m_bOpenedWritable)
            NoteWriteFailed(m_settings ? "the settings file could not be read, so it is not "
                                         "written over"
                                       : "the settings file is not a regular file");
    }

    std::unique_ptr<QSettings> m_settings; // the user's settings in the key's group; none when
                                           // the file's place holds no regular file
    bool m_bWritable = false;              // opened for writing, on a file that may be written
    bool m_bOpenedWritable = false;        // opened for writing
};

} // namespace

ScopedSettingsBatch::ScopedSettingsBatch() {
    ++Held().depth;
}

ScopedSettingsBatch::~ScopedSettingsBatch() {
    HeldWrites& held = Held();
    if (--held.depth > 0)
        return;
    if (!held.keys.empty())
        (*held.keys.begin())->SyncHeld();
    else if (!held.kept.empty())
        SyncAndCheck(*held.kept.front());
    held.keys.clear();
    held.kept.clear(); // nothing left to write: closing them writes nothing more
}

std::string TakeSettingsWriteError() {
    return std::exchange(WriteError(), std::string());
}

std::size_t SettingsWrites() {
    return g_writes;
}

const std::string& SettingsProblem() {
    return g_problem;
}

void ForgetSettingsProblem() {
    g_problem.clear();
    StandIn() = {};
}

std::unique_ptr<RegistryKey> SettingsRegistry::OpenKey(const std::string& path, bool writable) {
    std::optional<QString> group = GroupOfPath(path);
    if (!group) {
        return nullptr;
    }
    const QString fileName = UserSettingsFile();
    StandInStore& standIn = StandIn();
    if (SettingsFileUnusable(fileName)) {
        if (!standIn.store || standIn.fileName != fileName)
            standIn = {fileName, std::make_shared<MemoryRegistry>()};
        return standIn.store->OpenKey(path, writable);
    }
    if (standIn.fileName == fileName)
        standIn = {};
    return std::make_unique<SettingsKey>(fileName, *group, writable);
}

} // namespace platform

#include "notation/catalogue/MethodCatalogue.h"

#include "common/SafeFiles.h"
#include "notation/catalogue/MethodName.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/RegEntry.h"
#include "shell/config/Registry.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* kNoneName = "None"; // item 0: the built-in method
constexpr int kBinaryType = 3;            // REG_BINARY: a path kept as bytes

// Paths the store cannot hand back whole are not catalogued.
constexpr std::size_t kLongestPath = CRegEntry::kTextBufferSize - 1;

// The number of a value named "1", "2", … (decimal, no leading zero); 0 for any other name.
int EntryNumber(const std::string& name) {
    int number = 0;
    if (name.empty() || name.front() == '0') {
        return 0;
    }
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc{} && end == name.data() + name.size() ? number : 0;
}

std::string EntryName(int number) {
    return std::to_string(number);
}

// The text, when its bytes are UTF-8.
std::optional<QString> Utf8Text(std::string_view bytes) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return decode.hasError() ? std::nullopt : std::optional(text);
}

// What two method names share when they are the same name: UTF-8 names ignoring case; bytes
// that are not UTF-8 (which would all decode to one replacement character) as bytes, ASCII
// letters without case. The two kinds never meet: lowering ASCII keeps bytes UTF-8 or not.
std::string NameKey(std::string_view name) {
    if (const std::optional<QString> text = Utf8Text(name)) {
        return text->toCaseFolded().toStdString();
    }
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

bool SameMethodName(std::string_view a, std::string_view b) {
    return NameKey(a) == NameKey(b);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path is kept as text when it is UTF-8, as bytes otherwise; either reads back by Text().
void StorePath(CRegEntry& entry, const std::string& path) {
    if (Utf8Text(path)) {
        entry.SetText(path);
    } else {
        entry.SetBinary(reinterpret_cast<const std::uint8_t*>(path.data()), path.size());
    }
}

} // namespace

CMethodCatalogue::CMethodCatalogue(CRegistry& methods)
    : m_methods(methods), m_items{kNoneName}, m_paths{std::string()} {}

std::string CMethodCatalogue::WhyNotMethodFile(const std::string& path, std::string& name) {
    if (path.size() > kLongestPath) {
        return "its path is longer than 2,047 bytes";
    }
    std::string error;
    const int fd = files::OpenForReading(path, error);
    if (fd < 0) {
        return error == "No such file or directory" ? "no such file" : error;
    }
    ::close(fd);
    if (!GetMethodName(path, name)) {
        return "has no method name: no @(\"Name\", …) in its first 999 bytes";
    }
    if (SameMethodName(name, kNoneName)) {
        return "is named \"None\", the name of the built-in method";
    }
    return {};
}

bool CMethodCatalogue::FillMethodList() {
    // Every move and deletion below reaches the settings file in one write.
    platform::ScopedSettingsBatch batch;
    std::vector<std::pair<int, CRegEntry*>> numbered;
    for (std::size_t i = 0; i < m_methods.Count(); ++i) {
        CRegEntry& entry = m_methods.At(i);
        if (const int number = EntryNumber(entry.Name()); entry.Exists() && number > 0) {
            numbered.emplace_back(number, &entry);
        }
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    m_items.assign(1, kNoneName);
    m_paths.assign(1, std::string());
    std::set<std::string> listedPaths;
    std::vector<std::string> names;
    int k = 1;
    for (const auto& [number, entry] : numbered) {
        const std::string path = entry->Text();
        std::string name;
        const bool listable = !path.empty() && GetMethodName(path, name) &&
                              !SameMethodName(name, kNoneName) && listedPaths.insert(path).second;
        if (!listable) {
            entry->Delete();
            continue;
        }
        if (number != k) {
            // Every entry numbered below `number` has been kept below k or deleted, so entry k
            // is free. Written below before it is removed above: an interrupted move leaves a
            // repeat, which the next fill deletes, rather than a lost entry.
            StorePath(m_methods.Entry(EntryName(k)), path);
            entry->Delete();
        }
        names.push_back(std::move(name));
        m_paths.push_back(path);
        ++k;
    }

    // A name met before is shown with its file name, or its whole path when that repeats too.
    std::set<std::string> shown{NameKey(kNoneName)};
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string text = names[i];
        if (!shown.insert(NameKey(text)).second) {
            text = names[i] + " (" + FileNameOf(m_paths[i + 1]) + ")";
            if (!shown.insert(NameKey(text)).second) {
                text = names[i] + " (" + m_paths[i + 1] + ")";
                shown.insert(NameKey(text));
            }
        }
        m_items.push_back(std::move(text));
    }
    return true;
}

CMethodCatalogue::OpenResult CMethodCatalogue::OpenFiles(const std::vector<std::string>& paths) {
    platform::ScopedSettingsBatch batch; // the whole call is one write of the settings file
    OpenResult result;
    const std::size_t taken = std::min(paths.size(), kMostFilesAtOnce);
    result.leftOut = paths.size() - taken;
    std::set<std::string> catalogued(m_paths.begin() + 1, m_paths.end());
    std::size_t entries = CountNumbered();
    int highest = HighestNumber();
    for (std::size_t i = 0; i < taken; ++i) {
        const std::string& path = paths[i];
        std::string name;
        std::string why = WhyNotMethodFile(path, name);
        if (why.empty() && !catalogued.contains(path)) {
            if (entries >= kMostEntries) {
                why = "not catalogued: the method list is full (5,000 methods)";
            } else if (Append(path, highest)) {
                catalogued.insert(path);
                ++entries;
            } else {
                why = "could not be catalogued";
            }
        }
        if (why.empty()) {
            result.opened.push_back(path);
        } else {
            result.failed.push_back({path, std::move(why)});
        }
    }
    FillMethodList();
    if (paths.size() == 1 && result.opened.size() == 1) {
        result.item = FindPath(paths.front());
        if (result.item >= 0) {
            result.name = m_items[static_cast<std::size_t>(result.item)];
        }
    }
    return result;
}

CMethodCatalogue::DropChoice CMethodCatalogue::OnDropFiles(const std::vector<std::string>& paths) {
    OpenResult result = OpenFiles(paths);
    return {result.item, std::move(result.name)};
}

bool CMethodCatalogue::AddFirstMethods(const std::vector<std::string>& paths) {
    if (CountNumbered() > 0) {
        return false;
    }
    platform::ScopedSettingsBatch batch;
    bool added = false;
    std::string name;
    int highest = HighestNumber();
    for (const std::string& path : paths) {
        if (WhyNotMethodFile(path, name).empty()) {
            added = Append(path, highest) || added;
        }
    }
    return added;
}

bool CMethodCatalogue::Append(const std::string& path, int& highest) {
    // Above every numbered entry, so new entries follow the catalogued ones in the order given
    // and leave no gap for the next fill to move entries into.
    if (highest == std::numeric_limits<int>::max()) {
        return false;
    }
    CRegEntry& entry = m_methods.Entry(EntryName(highest + 1));
    StorePath(entry, path);
    if (!entry.Exists()) {
        return false;
    }
    ++highest;
    return true;
}

int CMethodCatalogue::HighestNumber() const {
    int highest = 0;
    for (std::size_t i = 0; i < m_methods.Count(); ++i) {
        const CRegEntry& entry = m_methods.At(i);
        if (entry.Exists()) {
            highest = std::max(highest, EntryNumber(entry.Name()));
        }
    }
    return highest;
}

std::size_t CMethodCatalogue::CountNumbered() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < m_methods.Count(); ++i) {
        const CRegEntry& entry = m_methods.At(i);
        count += entry.Exists() && EntryNumber(entry.Name()) > 0 ? 1 : 0;
    }
    return count;
}

int CMethodCatalogue::FindItem(std::string_view text) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (SameMethodName(m_items[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CMethodCatalogue::FindPath(std::string_view path) const {
    for (std::size_t i = 1; i < m_paths.size(); ++i) {
        if (m_paths[i] == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

#include "notation/catalogue/MethodCatalogue.h"

#include "notation/catalogue/MethodName.h"
#include "shell/config/RegEntry.h"
#include "shell/config/Registry.h"

#include <QString>
#include <QStringDecoder>

#include <charconv>
#include <limits>
#include <optional>

namespace {

constexpr const char* kNoneName = "None"; // item 0: the built-in method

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

// The name as text, when its bytes are UTF-8.
std::optional<QString> Utf8Text(std::string_view name) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    return decode.hasError() ? std::nullopt : std::optional(text);
}

// Names match ignoring case. Bytes that are not UTF-8 all decode to one replacement character,
// so such names are compared as bytes, ASCII letters without case.
bool SameMethodName(std::string_view a, std::string_view b) {
    const std::optional<QString> textA = Utf8Text(a), textB = Utf8Text(b);
    if (textA && textB) {
        return textA->compare(*textB, Qt::CaseInsensitive) == 0;
    }
    return platform::SameValueName(a, b);
}

} // namespace

CMethodCatalogue::CMethodCatalogue(CRegistry& methods) : m_methods(methods) {}

bool CMethodCatalogue::FillMethodList() {
    m_items.assign(1, kNoneName);
    int k = 1;
    while (k <= static_cast<int>(m_methods.CountExisting())) {
        CRegEntry& entry = m_methods.Entry(EntryName(k));
        std::string name;
        if (entry.Exists() && Listable(entry.Text(), name)) {
            m_items.push_back(name);
            ++k;
            continue;
        }
        if (entry.Exists()) {
            entry.Delete();
        }
        // Nothing numbered above k: whatever still exists has names that are not numbers.
        if (!CloseGap(k)) {
            break;
        }
    }
    return true;
}

bool CMethodCatalogue::CloseGap(int n) {
    if (n > static_cast<int>(m_methods.CountExisting())) {
        return false;
    }
    // The lowest existing number above n, looked for among the entries themselves, so that
    // stray value names or a huge number cannot make the search run on.
    CRegEntry* next = nullptr;
    int nextNumber = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < m_methods.Count(); ++i) {
        CRegEntry& entry = m_methods.At(i);
        const int number = EntryNumber(entry.Name());
        if (entry.Exists() && number > n && number <= nextNumber) {
            next = &entry;
            nextNumber = number;
        }
    }
    if (!next) {
        return false;
    }
    // Written below before it is removed above: an interrupted move leaves a repeat, which the
    // next fill deletes, rather than a lost entry. A store that refuses the deletion keeps its
    // values; the snapshot has moved the entry all the same.
    const std::string path = next->Text();
    m_methods.Entry(EntryName(n)).SetText(path);
    next->Delete();
    return true;
}

CMethodCatalogue::DropChoice CMethodCatalogue::OnDropFiles(const std::vector<std::string>& paths) {
    std::string name;
    bool named = false;
    for (const std::string& path : paths) {
        named = Append(path, name);
    }
    FillMethodList();
    DropChoice choice;
    if (paths.size() == 1 && named) {
        choice.item = FindItem(name);
        choice.name = name;
    }
    return choice;
}

bool CMethodCatalogue::AddFirstMethods(const std::vector<std::string>& paths) {
    if (HasNumberedEntry()) {
        return false;
    }
    bool added = false;
    std::string name;
    for (const std::string& path : paths) {
        added = Append(path, name) || added;
    }
    return added;
}

bool CMethodCatalogue::Append(const std::string& path, std::string& name) {
    if (path.size() > kLongestPath || !GetMethodName(path, name)) {
        return false;
    }
    // Above every entry of the snapshot, existing or not, so new entries follow the
    // catalogued ones in drop order.
    int number = static_cast<int>(m_methods.Count()) + 1;
    while (m_methods.Entry(EntryName(number)).Exists()) {
        ++number;
    }
    m_methods.Entry(EntryName(number)).SetText(path);
    return true;
}

bool CMethodCatalogue::HasNumberedEntry() const {
    for (std::size_t i = 0; i < m_methods.Count(); ++i) {
        const CRegEntry& entry = m_methods.At(i);
        if (entry.Exists() && EntryNumber(entry.Name()) > 0) {
            return true;
        }
    }
    return false;
}

int CMethodCatalogue::FindItem(std::string_view name) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (SameMethodName(m_items[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CMethodCatalogue::Listable(const std::string& path, std::string& name) const {
    return !path.empty() && GetMethodName(path, name) && FindItem(name) < 0;
}

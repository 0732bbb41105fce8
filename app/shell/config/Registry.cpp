/*
 * Holds one open key and a snapshot of its values as owned entries. Open resets the snapshot only
 * when the path changes, reopens the key with create rights and calls LoadValues. LoadValues
 * enumerates the key and feeds each supported value through the entries' setters, with the loading
 * flag set so that nothing is written back. Entry finds a name without regard to case, or appends
 * an entry that does not exist.
 */
#include "shell/config/Registry.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr DWORD kNameChars = 260;  // longest value name read, 259 characters and the zero
constexpr DWORD kDataBytes = 2048; // largest value data read

// Builds a number from up to four bytes, low byte first; shorter data leaves the high bytes zero,
// so the bytes 44 and 1 give 300.
std::uint32_t LowBytesFirst(const BYTE* data, DWORD size) {
    std::uint32_t number = 0;
    for (DWORD i = 0; i < 4 && i < size; ++i) {
        number |= std::uint32_t(data[i]) << (8 * i);
    }
    return number;
}

} // namespace

CRegistry::CRegistry() = default;

CRegistry::~CRegistry() {
    if (m_hKey) {
        RegCloseKey(m_hKey);
    }
}

bool CRegistry::Open(HKEY root, std::string_view path, DWORD access) {
    // An empty stored path always resets, so the first Open starts from an empty snapshot.
    if (m_strPath.empty() || !SameValueName(m_strPath, path)) {
        m_entries.clear();
        m_strPath = std::string(path);
    }
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = HKEY{};
    }
    // Added so that a missing key can be created.
    access |= KEY_CREATE_SUB_KEY;
    if (RegCreateKeyEx(root, m_strPath.c_str(), access, &m_hKey) != ERROR_SUCCESS) {
        m_hKey = HKEY{};
        return false;
    }
    return LoadValues();
}

bool CRegistry::LoadValues() {
    DWORD count = 0;
    if (!m_hKey || RegQueryInfoKey(m_hKey, &count) != ERROR_SUCCESS) {
        return false;
    }
    m_bLoading = true;
    // Reopening the same path updates matching entries in place; entries whose values are gone
    // from the key keep their earlier state.
    for (DWORD index = 0; index < count; ++index) {
        char name[kNameChars];
        DWORD nameChars = kNameChars;
        DWORD type = REG_NONE;
        BYTE data[kDataBytes];
        DWORD size = kDataBytes;
        // Names over 259 characters and data over 2048 bytes fail here and count as missing.
        if (RegEnumValue(m_hKey, index, name, &nameChars, &type, data, &size) != ERROR_SUCCESS) {
            continue;
        }
        std::string_view valueName(name, nameChars);
        switch (type) {
        case REG_SZ:
            Entry(valueName).SetText(std::string_view(reinterpret_cast<const char*>(data), size));
            break;
        case REG_BINARY:
            Entry(valueName).SetBinary(data, size);
            break;
        case REG_DWORD:
            Entry(valueName).SetNumber(LowBytesFirst(data, size));
            break;
        case REG_MULTI_SZ:
            Entry(valueName).SetTextList(reinterpret_cast<const char*>(data), size);
            break;
        default:
            break; // other types count as missing
        }
    }
    m_bLoading = false;
    return true;
}

CRegEntry& CRegistry::Entry(std::string_view name) {
    name = name.substr(0, CRegEntry::kMaxNameLength);
    // Searched from the newest entry back. A match returns the entry already held, so a name never
    // gets two entries and references to it stay valid.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (SameValueName((*it)->Name(), name)) {
            return **it;
        }
    }
    m_entries.push_back(std::unique_ptr<CRegEntry>(new CRegEntry(*this, name)));
    return *m_entries.back();
}

std::size_t CRegistry::CountExisting() const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const auto& entry) { return entry->Exists(); }));
}

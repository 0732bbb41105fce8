/*
 * Keeps one value of a configuration snapshot in the form of its registry type, and converts it on
 * demand. Each setter first calls Record to set the type and clear the other kinds of data, then
 * stores the value. WriteThrough then sends the same bytes to the owner's key, unless the owner is
 * loading or has no key. Text() builds a zero-terminated form in a buffer made on first use, and
 * the As conversions of text and bytes read through it.
 */
#include "shell/config/RegEntry.h"

#include "shell/config/Registry.h"
#include "shell/config/SettingText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace platform;

CRegEntry::CRegEntry(CRegistry& owner, std::string_view name)
    : m_strName(name.substr(0, kMaxNameLength)), m_owner(owner) {}

CRegEntry::~CRegEntry() = default;

CRegEntry& CRegEntry::SetText(std::string_view text) {
    // Anything after an embedded zero is dropped, from the snapshot and from what the key receives
    // alike.
    text = text.substr(0, text.find('\0'));
    Record(REG_SZ);
    char* buffer = TextBuffer();
    // A 3000-character text keeps its first 2047 characters here, while the key gets all 3000 and
    // the closing zero (size + 1).
    std::size_t kept = std::min(text.size(), kTextBufferSize - 1);
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
    std::string whole(text); // the key gets all of it, with its zero
    WriteThrough(reinterpret_cast<const std::uint8_t*>(whole.c_str()), whole.size() + 1);
    m_bExists = true;
    return *this;
}

void CRegEntry::SetNumber(std::uint32_t number) {
    Record(REG_DWORD);
    m_nNumber = number;
    // Low byte first: 300 is written as the bytes 44, 1, 0, 0.
    const std::uint8_t bytes[4] = {std::uint8_t(number), std::uint8_t(number >> 8),
                                   std::uint8_t(number >> 16), std::uint8_t(number >> 24)};
    WriteThrough(bytes, sizeof bytes);
    m_bExists = true;
}

void CRegEntry::SetBinary(const std::uint8_t* bytes, std::size_t length) {
    // Empty or null input leaves the entry's type, data and Exists untouched and writes nothing.
    if (length == 0 || bytes == nullptr) {
        return;
    }
    Record(REG_BINARY);
    m_bytes.assign(bytes, bytes + length);
    WriteThrough(bytes, length);
    m_bExists = true;
}

void CRegEntry::SetTextList(const char* block, std::size_t length) {
    Record(REG_MULTI_SZ);
    // A block of two bytes or fewer is recorded as a list with no items, but it is still written
    // through and marks the entry as existing.
    if (block != nullptr && length > 2) {
        // Each zero ends an item; the list's own closing zero is not an item boundary.
        std::string_view items(block, block[length - 1] == '\0' ? length - 1 : length);
        while (!items.empty()) {
            std::size_t end = std::min(items.find('\0'), items.size());
            m_texts.emplace_back(items.substr(0, end));
            // The min keeps the step inside the view when the last item has no zero of its own.
            items.remove_prefix(std::min(end + 1, items.size()));
        }
    }
    WriteThrough(reinterpret_cast<const std::uint8_t*>(block), block == nullptr ? 0 : length);
    m_bExists = true;
}

const char* CRegEntry::Text() const {
    char* buffer = TextBuffer();
    switch (m_nType) {
    case REG_SZ:
        break; // SetText keeps the text here
    case REG_BINARY: {
        auto end = std::find(m_bytes.begin(), m_bytes.end(), 0);
        std::size_t length = std::min<std::size_t>(end - m_bytes.begin(), kTextBufferSize - 1);
        std::memcpy(buffer, m_bytes.data(), length);
        buffer[length] = '\0';
        break;
    }
    case REG_DWORD:
        std::snprintf(buffer, kTextBufferSize, "%lu", static_cast<unsigned long>(m_nNumber));
        break;
    case REG_MULTI_SZ: {
        // Items each with its zero, then a final zero, in 2048 bytes at most.
        std::size_t pos = 0;
        for (const std::string& item : m_texts) {
            // Each item is cut to the room left, and the loop stops once the buffer is full; the
            // last byte written is a zero either way. Read as a C string, the result is the first
            // item.
            std::size_t length = std::min(item.size(), kTextBufferSize - 1 - pos);
            std::memcpy(buffer + pos, item.data(), length);
            pos += length;
            if (pos + 1 >= kTextBufferSize) {
                break;
            }
            buffer[pos++] = '\0';
        }
        buffer[std::min(pos, kTextBufferSize - 1)] = '\0';
        break;
    }
    default:
        buffer[0] = '\0';
        break;
    }
    return buffer;
}

std::int32_t CRegEntry::AsInt() const {
    switch (m_nType) {
    case REG_SZ:
    case REG_BINARY:
        return TextToInt(Text());
    case REG_DWORD:
        // A number above 2147483647 reads as negative: 4294967295 gives -1.
        return static_cast<std::int32_t>(m_nNumber);
    default:
        return 0;
    }
}

std::uint32_t CRegEntry::AsUnsigned() const {
    switch (m_nType) {
    case REG_SZ:
    case REG_BINARY:
        return TextToUnsigned(Text());
    default:
        return m_nNumber; // 0 unless the entry holds a number
    }
}

double CRegEntry::AsDouble() const {
    switch (m_nType) {
    case REG_SZ:
    case REG_BINARY:
        return TextToDouble(Text());
    case REG_DWORD:
        return static_cast<double>(m_nNumber);
    default:
        return 0.0;
    }
}

bool CRegEntry::AsBool() const {
    switch (m_nType) {
    case REG_SZ:
    case REG_BINARY:
        return AsInt() != 0;
    case REG_DWORD:
        return m_nNumber != 0;
    default:
        return false;
    }
}

bool CRegEntry::Delete() {
    // Exists is cleared even when there is no key to delete from.
    m_bExists = false;
    if (!m_owner.m_hKey) {
        return false;
    }
    return RegDeleteValue(m_owner.m_hKey, m_strName.c_str()) == ERROR_SUCCESS;
}

void CRegEntry::Record(int type) {
    m_nType = type;
    m_nNumber = 0;
    m_bytes.clear();
    m_texts.clear();
}

void CRegEntry::WriteThrough(const std::uint8_t* data, std::size_t size) {
    // While loading, the values have just come from the key, so they are not written back to it.
    if (m_owner.IsLoading() || !m_owner.m_hKey) {
        return;
    }
    // A failed write is not reported: the snapshot holds the value for this run.
    RegSetValueEx(m_owner.m_hKey, m_strName.c_str(), static_cast<DWORD>(m_nType), data,
                  static_cast<DWORD>(size));
}

char* CRegEntry::TextBuffer() const {
    if (!m_text) {
        m_text = std::make_unique<char[]>(kTextBufferSize); // zero-filled: the empty text
    }
    return m_text.get();
}

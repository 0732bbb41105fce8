/*
 * Keeps registry keys in a map from lower-cased path to the key's values in insertion order, and
 * hands out MemoryKey handles that read and write that map through a shared pointer to the store.
 * A key comes into being on its first open or Put through KeyValues, while the const readers use
 * FindKey so that looking never creates a key. Paths are matched by LowerPath and value names by
 * SameValueName; the two fail flags let tests make opens, writes and deletes fail.
 */
#include "platform/registry/MemoryRegistry.h"

#include <algorithm>

namespace platform {
namespace {

// Only ASCII A to Z is folded, byte by byte, so "Config" and "CONFIG" name one key; other bytes,
// including those of multibyte UTF-8 characters, must match exactly.
std::string LowerPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The first value whose name SameValueName matches, or end().
auto FindValue(std::vector<NamedValue>& values, const std::string& name) {
    return std::find_if(values.begin(), values.end(),
                        [&](const NamedValue& value) { return SameValueName(value.name, name); });
}

} // namespace

// A key of the in-memory store; it keeps the store alive while open.
class MemoryKey : public RegistryKey {
public:
    MemoryKey(std::shared_ptr<MemoryRegistry> store, std::string path, bool writable)
        : m_store(std::move(store)), m_path(std::move(path)), m_bWritable(writable) {}

    std::vector<NamedValue> Values() override { return m_store->KeyValues(m_path); }

    LONG Set(const std::string& name, const RegistryValue& value) override {
        // A key opened read-only, or a store with m_bFailWrites set, refuses the write before
        // anything changes.
        if (!m_bWritable || m_store->m_bFailWrites) {
            return ERROR_ACCESS_DENIED;
        }
        m_store->Put(m_path, name, value);
        return ERROR_SUCCESS;
    }

    LONG Delete(const std::string& name) override {
        if (!m_bWritable || m_store->m_bFailWrites) {
            return ERROR_ACCESS_DENIED;
        }
        // OpenKey has already created this key, so looking it up through KeyValues does not add a
        // key here.
        std::vector<NamedValue>& values = m_store->KeyValues(m_path);
        auto it = FindValue(values, name);
        // Deleting a name the key does not hold is ERROR_FILE_NOT_FOUND, not success.
        if (it == values.end()) {
            return ERROR_FILE_NOT_FOUND;
        }
        values.erase(it);
        return ERROR_SUCCESS;
    }

private:
    std::shared_ptr<MemoryRegistry> m_store; // the store the key lives in
    std::string m_path;                      // the key's path
    bool m_bWritable;                        // opened with the right to set values
};

std::unique_ptr<RegistryKey> MemoryRegistry::OpenKey(const std::string& path, bool writable) {
    if (m_bFailOpen) {
        return nullptr;
    }
    // Even a read-only open creates the key, so after any successful open HasKey is true and Count
    // is 0 until a value is set.
    KeyValues(path);
    // shared_from_this needs the store to be owned by a shared_ptr; the key then keeps the store
    // alive for as long as it exists.
    return std::make_unique<MemoryKey>(shared_from_this(), path, writable);
}

void MemoryRegistry::Put(const std::string& path, const std::string& name,
                         const RegistryValue& value) {
    std::vector<NamedValue>& values = KeyValues(path);
    auto it = FindValue(values, name);
    if (it == values.end()) {
        values.push_back({name, value});
    } else {
        it->value = value; // the registry keeps the name as first written
    }
}

std::optional<RegistryValue> MemoryRegistry::Get(const std::string& path,
                                                 const std::string& name) const {
    // Get, Count, Values and HasKey all go through FindKey, so reading an unknown path creates no
    // key.
    const std::vector<NamedValue>* values = FindKey(path);
    if (values == nullptr) {
        return std::nullopt;
    }
    for (const NamedValue& value : *values) {
        if (SameValueName(value.name, name)) {
            return value.value;
        }
    }
    return std::nullopt;
}

std::size_t MemoryRegistry::Count(const std::string& path) const {
    const std::vector<NamedValue>* values = FindKey(path);
    return values == nullptr ? 0 : values->size();
}

std::vector<NamedValue> MemoryRegistry::Values(const std::string& path) const {
    const std::vector<NamedValue>* values = FindKey(path);
    return values == nullptr ? std::vector<NamedValue>() : *values;
}

bool MemoryRegistry::HasKey(const std::string& path) const {
    return FindKey(path) != nullptr;
}

std::vector<NamedValue>& MemoryRegistry::KeyValues(const std::string& path) {
    return m_keys[LowerPath(path)];
}

const std::vector<NamedValue>* MemoryRegistry::FindKey(const std::string& path) const {
    auto it = m_keys.find(LowerPath(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

} // namespace platform

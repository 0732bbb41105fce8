#pragma once

// An in-memory registry for tests: keys by path (without regard to case), values of any of the
// four types. Tests put values in directly (numbers, binary and multi-text values that a
// hand-edited settings file cannot hold) and read back what the program wrote.
//
//   auto store = std::make_shared<platform::MemoryRegistry>();
//   platform::ScopedRegistryBackend use(store);
//   store->Put("Software\\Qerano\\Vantrel\\Config", "Zoom", platform::RegistryValue::Number(5));

#include "platform/registry/RegistryBackend.h"

#include <map>
#include <optional>

namespace platform {

class MemoryRegistry : public RegistryBackend, public std::enable_shared_from_this<MemoryRegistry> {
public:
    std::unique_ptr<RegistryKey> OpenKey(const std::string& path, bool writable) override;

    // Sets a value directly, as an outside edit would.
    void Put(const std::string& path, const std::string& name, const RegistryValue& value);
    // The value stored under that name, if any.
    std::optional<RegistryValue> Get(const std::string& path, const std::string& name) const;
    // Number of values in the key (0 for a key never created).
    std::size_t Count(const std::string& path) const;
    // The key's values in the order they were first written.
    std::vector<NamedValue> Values(const std::string& path) const;
    // True once the key has been created by an open or a Put.
    bool HasKey(const std::string& path) const;

    bool m_bFailWrites = false; // when set, every write and delete fails with ERROR_ACCESS_DENIED
    bool m_bFailOpen = false;   // when set, no key can be opened

private:
    friend class MemoryKey;
    std::vector<NamedValue>& KeyValues(const std::string& path); // creates the key
    const std::vector<NamedValue>* FindKey(const std::string& path) const;

    std::map<std::string, std::vector<NamedValue>> m_keys; // lower-case path → values in order
};

} // namespace platform

#pragma once

// The store behind the registry operations of RegistryCalls.h. The program uses the real per-user
// store (QSettings, see SettingsRegistry.h); tests may install another one, such as the
// in-memory store of MemoryRegistry.h, for the value types a hand-edited file cannot hold.

#include "platform/registry/RegistryCalls.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// One value as the registry operations see it: a type code and its bytes.
struct RegistryValue {
    DWORD type = REG_NONE;  // REG_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ or REG_NONE
    std::vector<BYTE> data; // bytes as RegEnumValue hands them out

    static RegistryValue Text(const std::string& text);          // REG_SZ "abc" → a b c 0
    static RegistryValue Number(DWORD number);                   // REG_DWORD, low byte first
    static RegistryValue Binary(const std::vector<BYTE>& bytes); // REG_BINARY
    static RegistryValue TextList(const std::vector<std::string>& list); // {"a","b"} → a 0 b 0 0
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A value with its name.
struct NamedValue {
    std::string name;    // as stored; names are unique without regard to case
    RegistryValue value; // type and data
};

// One key opened by a backend. Names are matched without regard to letter case.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual std::vector<NamedValue> Values() = 0; // all values, stable order
    virtual LONG Set(const std::string& name, const RegistryValue& value) = 0; // durable on return
    virtual LONG Delete(const std::string& name) = 0; // ERROR_FILE_NOT_FOUND if none
};

// A store of keys.
class RegistryBackend {
public:
    virtual ~RegistryBackend() = default;
    // Opens (creating when missing) the key at `path` below HKEY_CURRENT_USER; a key opened
    // without `writable` refuses Set and Delete. Null when the key cannot be opened.
    virtual std::unique_ptr<RegistryKey> OpenKey(const std::string& path, bool writable) = 0;
};

// Installs `backend` for keys opened from now on (null: the real store) and returns the one
// it replaces. Keys already open stay with the store they were opened on.
std::shared_ptr<RegistryBackend> SetRegistryBackend(std::shared_ptr<RegistryBackend> backend);

// Installs a backend for the lifetime of the object, then puts the previous one back.
class ScopedRegistryBackend {
public:
    explicit ScopedRegistryBackend(std::shared_ptr<RegistryBackend> backend)
        : m_previous(SetRegistryBackend(std::move(backend))) {}
    ~ScopedRegistryBackend() { SetRegistryBackend(m_previous); }
    ScopedRegistryBackend(const ScopedRegistryBackend&) = delete;
    ScopedRegistryBackend& operator=(const ScopedRegistryBackend&) = delete;

private:
    std::shared_ptr<RegistryBackend> m_previous; // restored on destruction
};

} // namespace platform

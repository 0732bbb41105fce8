#include "platform/registry/RegistryCalls.h"

#include "platform/registry/RegistryBackend.h"
#include "platform/registry/SettingsRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

// One handle handed out by RegCreateKeyEx.
struct OpenKey {
    std::unique_ptr<RegistryKey> key; // the backend's key
    DWORD access = 0;                 // rights asked for at opening
    std::vector<NamedValue> listing;  // values as of the last RegQueryInfoKey, for enumeration
    bool listed = false;              // listing is current
};

struct HandleTable {
    std::mutex mutex;                         // the store is used from one thread; cheap insurance
    std::map<std::uintptr_t, OpenKey> keys;   // open handles by id
    std::uintptr_t nextId = 1;                // ids below the roots' fixed ids
    std::shared_ptr<RegistryBackend> backend; // null until first use: the real store
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

RegistryBackend& Backend(HandleTable& table) {
    if (!table.backend) {
        table.backend = std::make_shared<SettingsRegistry>();
    }
    return *table.backend;
}

OpenKey* Find(HandleTable& table, HKEY key) {
    auto it = table.keys.find(key.id);
    return it == table.keys.end() ? nullptr : &it->second;
}

// Runs `change` on the open key of a handle that may change values, under the table's lock,
// with the key's listing marked stale. An unknown handle, or one opened without the right to
// set values, changes nothing and gives its reason.
template <typename Change>
LONG ChangeValues(HKEY key, Change change) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    OpenKey* open = Find(table, key);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if ((open->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    open->listed = false;
    return change(*open->key);
}

const std::vector<NamedValue>& Listing(OpenKey& open) {
    if (!open.listed) {
        open.listing = open.key->Values();
        open.listed = true;
    }
    return open.listing;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameValueName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

RegistryValue RegistryValue::Text(const std::string& text) {
    RegistryValue value{REG_SZ, {text.begin(), text.end()}};
    value.data.push_back(0);
    return value;
}

RegistryValue RegistryValue::Number(DWORD number) {
    return {REG_DWORD, {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)}};
}

RegistryValue RegistryValue::Binary(const std::vector<BYTE>& bytes) {
    return {REG_BINARY, bytes};
}

RegistryValue RegistryValue::TextList(const std::vector<std::string>& list) {
    RegistryValue value{REG_MULTI_SZ, {}};
    for (const std::string& text : list) {
        value.data.insert(value.data.end(), text.begin(), text.end());
        value.data.push_back(0);
    }
    value.data.push_back(0);
    return value;
}

std::shared_ptr<RegistryBackend> SetRegistryBackend(std::shared_ptr<RegistryBackend> backend) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::swap(table.backend, backend);
    return backend;
}

LONG RegCreateKeyEx(HKEY root, const char* subKey, DWORD access, HKEY* result) {
    if (result == nullptr || subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = HKEY{};
    if (root != HKEY_CURRENT_USER) {
        return ERROR_INVALID_HANDLE;
    }
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::unique_ptr<RegistryKey> key = Backend(table).OpenKey(subKey, access & KEY_SET_VALUE);
    if (!key) {
        return ERROR_ACCESS_DENIED;
    }
    HKEY handle{table.nextId++};
    table.keys[handle.id] = OpenKey{std::move(key), access, {}, false};
    *result = handle;
    return ERROR_SUCCESS;
}

LONG RegQueryInfoKey(HKEY key, DWORD* valueCount) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    OpenKey* open = Find(table, key);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    open->listed = false; // a new enumeration starts from the key as it is now
    DWORD count = static_cast<DWORD>(Listing(*open).size());
    if (valueCount != nullptr) {
        *valueCount = count;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD* type, BYTE* data,
                  DWORD* dataBytes) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    OpenKey* open = Find(table, key);
    if (open == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (name == nullptr || nameChars == nullptr || (data != nullptr && dataBytes == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::vector<NamedValue>& listing = Listing(*open);
    if (index >= listing.size()) {
        return ERROR_NO_MORE_ITEMS;
    }
    const NamedValue& value = listing[index];
    if (value.name.size() + 1 > *nameChars) {
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && value.value.data.size() > *dataBytes) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, value.name.c_str(), value.name.size() + 1);
    *nameChars = static_cast<DWORD>(value.name.size());
    if (type != nullptr) {
        *type = value.value.type;
    }
    if (data != nullptr) {
        std::copy(value.value.data.begin(), value.value.data.end(), data);
    }
    if (dataBytes != nullptr) {
        *dataBytes = static_cast<DWORD>(value.value.data.size());
    }
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD dataBytes) {
    if (data == nullptr && dataBytes != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryValue value{type, {}};
    if (data != nullptr) {
        value.data.assign(data, data + dataBytes);
    }
    return ChangeValues(key, [&](auto& open) {
        return open.Set(name == nullptr ? std::string() : std::string(name), value);
    });
}

LONG RegDeleteValue(HKEY key, const char* name) {
    return ChangeValues(key, [&](auto& open) {
        return open.Delete(name == nullptr ? std::string() : std::string(name));
    });
}

LONG RegCloseKey(HKEY key) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.keys.erase(key.id) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace platform

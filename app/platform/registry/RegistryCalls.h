#pragma once

// The per-user configuration store in the form of the six registry operations the
// configuration classes rely on. Keys live below HKEY_CURRENT_USER; a key path is text with
// backslashes ("Software\\Qerano\\Vantrel\\Config"). Values carry a type code and bytes.
// Results are error codes (ERROR_SUCCESS = 0); nothing here throws.
// Which store answers is chosen in RegistryBackend.h (the real QSettings one by default).

#include <cstdint>
#include <string_view>

namespace platform {

using LONG = std::int32_t;   // result of an operation: 0 success, else an ERROR_ code
using DWORD = std::uint32_t; // counts, sizes, type codes and access rights
using BYTE = std::uint8_t;   // one byte of value data

// A handle of an open key; the default-constructed handle is no key.
struct HKEY {
    std::uintptr_t id = 0; // 0 none; roots have their own fixed ids
    explicit operator bool() const { return id != 0; }
    friend bool operator==(HKEY, HKEY) = default;
};

inline constexpr HKEY HKEY_CURRENT_USER{0x80000001}; // the only root served

// Access rights (combine with |).
inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;    // read values
inline constexpr DWORD KEY_SET_VALUE = 0x0002;      // write and delete values
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004; // create the key when missing

// Value type codes.
inline constexpr DWORD REG_NONE = 0;     // no data of a known kind
inline constexpr DWORD REG_SZ = 1;       // text with its terminating zero
inline constexpr DWORD REG_BINARY = 3;   // bytes
inline constexpr DWORD REG_DWORD = 4;    // 32-bit number, 4 bytes, low byte first
inline constexpr DWORD REG_MULTI_SZ = 7; // zero-terminated texts, then one more zero

// Results.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;     // no such value
inline constexpr LONG ERROR_ACCESS_DENIED = 5;      // handle lacks the right, or store not writable
inline constexpr LONG ERROR_INVALID_HANDLE = 6;     // not an open key
inline constexpr LONG ERROR_INVALID_PARAMETER = 87; // bad name, type or buffer
inline constexpr LONG ERROR_MORE_DATA = 234;        // name or data larger than the buffer given
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;    // index past the last value

// Opens the key `subKey` below `root`, creating it when missing; `*result` receives the handle.
LONG RegCreateKeyEx(HKEY root, const char* subKey, DWORD access, HKEY* result);

// Number of values in the key.
LONG RegQueryInfoKey(HKEY key, DWORD* valueCount);

// The value at `index` (0 …): its name into `name` (capacity `*nameChars` including the zero;
// on success `*nameChars` becomes the length without it), its type, and its data into `data`
// (capacity `*dataBytes`; on success the data's size). A name or data that does not fit gives
// ERROR_MORE_DATA and nothing is copied.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameChars, DWORD* type, BYTE* data,
                  DWORD* dataBytes);

// Writes the value `name` (replacing one of the same name in any letter case) and makes it
// durable before returning.
LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD dataBytes);

// Removes the value `name`; ERROR_FILE_NOT_FOUND when there is none.
LONG RegDeleteValue(HKEY key, const char* name);

// Closes the handle.
LONG RegCloseKey(HKEY key);

// True when two value names (or key paths) are the same for the registry: ASCII letters
// without case, every other byte as it is. "Show Tenor" = "show TENOR".
bool SameValueName(std::string_view a, std::string_view b);

} // namespace platform

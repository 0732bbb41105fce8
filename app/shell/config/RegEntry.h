#pragma once

// One named value of a CRegistry snapshot, with its conversions. Setters record the value and
// write it through to the open key at once (not while the snapshot is loading). Conversions
// never fail: a missing or unreadable value reads as 0, 0.0, false or "".
//   entry "Treble Colour" = text "0x0000FF" → AsUnsigned() 255; text "yes" → AsInt() 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegistry;

class CRegEntry {
public:
    static constexpr std::size_t kTextBufferSize = 2048; // bytes of the text form, zero included
    static constexpr std::size_t kMaxNameLength = 2047;  // longer names are cut

    virtual ~CRegEntry();
    CRegEntry(const CRegEntry&) = delete;
    CRegEntry& operator=(const CRegEntry&) = delete;

    // Text value (REG_SZ), up to its first zero byte. The snapshot keeps at most 2047
    // characters; the key receives all of them.
    CRegEntry& SetText(std::string_view text);
    void SetNumber(std::uint32_t number);                          // REG_DWORD
    void SetBinary(const std::uint8_t* bytes, std::size_t length); // REG_BINARY; 0 bytes: no-op
    void SetTextList(const char* block, std::size_t length);       // REG_MULTI_SZ block "a\0b\0\0"

    // The text form, zero-terminated, valid until the next conversion or setter: the text; the
    // bytes up to their first zero; a number in decimal; the first item of a text list; "".
    const char* Text() const;
    std::int32_t AsInt() const;       // atol rule on text and bytes; a number taken as signed
    std::uint32_t AsUnsigned() const; // strtoul base 0 on text and bytes: 0x.. hex, 0.. octal
    double AsDouble() const;          // strtod (C locale) on text and bytes; a number unsigned
    bool AsBool() const;              // AsInt ≠ 0; a number ≠ 0

    // Removes the value from the key. The entry keeps its type and data; only Exists changes.
    bool Delete();

    bool Exists() const { return m_bExists; }             // loaded or set, and not deleted
    const std::string& Name() const { return m_strName; } // as first looked up or loaded
    int Type() const { return m_nType; } // 0 none, 1 text, 3 bytes, 4 number, 7 list

private:
    friend class CRegistry;
    CRegEntry(CRegistry& owner, std::string_view name);

    void Record(int type); // clears the other kinds of data
    void WriteThrough(const std::uint8_t* data, std::size_t size);
    char* TextBuffer() const; // allocated on first need

    std::string m_strName;       // value name, at most 2047 characters; "" the default value
    int m_nType = 0;             // registry type code of what the entry holds
    CRegistry& m_owner;          // the store, for its key and its loading flag
    bool m_bExists = false;      // loaded or set, and not deleted since
    std::uint32_t m_nNumber = 0; // the REG_DWORD value; 0 otherwise
    mutable std::unique_ptr<char[]> m_text; // 2048-byte text buffer, made on first need
    std::vector<std::uint8_t> m_bytes;      // the REG_BINARY data
    std::vector<std::string> m_texts;       // the items of a REG_MULTI_SZ value
};

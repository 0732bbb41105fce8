#pragma once

// One open key of the configuration store with a snapshot of its values, taken by Open.
// Reads are served from the snapshot; setters on its entries write through to the key at once,
// but another CRegistry sees a change only when it is opened after it.
//
//   CRegistry config;
//   config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
//               platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
//   int zoom = config.Entry("Zoom").AsInt();      // 0 when missing
//   config.Entry("Show Tenor").SetText("1");      // reaches the store before returning
//
// Names are matched without regard to letter case. Looking up a missing name appends an entry
// that does not exist (Exists() false, reads as 0 / ""). Entries keep their addresses while
// the store lives and is not reopened on another path.

#include "platform/registry/RegistryCalls.h"
#include "shell/config/RegEntry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegistry {
public:
    CRegistry();
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens the key (creating it when missing) and loads the snapshot. Reopening on the same
    // path (any case) keeps the entries and updates them; another path drops them first.
    // False when the key cannot be opened: reads then give missing values and setters change
    // only the snapshot.
    bool Open(platform::HKEY root, std::string_view path, platform::DWORD access);
    bool LoadValues(); // called by Open; false without an open key

    // The entry of that name, appended (not existing) when the snapshot has none.
    CRegEntry& Entry(std::string_view name);

    std::size_t Count() const { return m_entries.size(); }         // entries, existing or not
    CRegEntry& At(std::size_t index) { return *m_entries[index]; } // in order of creation
    const CRegEntry& At(std::size_t index) const { return *m_entries[index]; }
    std::size_t CountExisting() const; // entries whose Exists is set

    bool IsOpen() const { return static_cast<bool>(m_hKey); } // a key handle is held
    const std::string& Path() const { return m_strPath; }     // path given to Open

private:
    friend class CRegEntry;
    bool IsLoading() const { return m_bLoading; }

    platform::HKEY m_hKey;                             // the open key; none before Open succeeds
    bool m_bLoading = false;                           // LoadValues runs: setters do not write
    std::string m_strPath;                             // key path given to Open
    std::vector<std::unique_ptr<CRegEntry>> m_entries; // the snapshot, in order of creation
};

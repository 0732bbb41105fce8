#pragma once

// The real per-user store: QSettings in the native format for organisation "Qerano" and
// application "Vantrel" (on Linux the INI file <config dir>/Qerano/Vantrel.conf). The key
// "Software\\Qerano\\Vantrel\\Config" is the group "Config"; keys outside
// "Software\\Qerano\\Vantrel" cannot be opened.
//
// Types: text is REG_SZ (UTF-8 bytes), byte arrays REG_BINARY, string lists REG_MULTI_SZ,
// integer values REG_DWORD; anything else reads as REG_NONE. A number written as REG_DWORD
// comes back as its decimal text, as the INI format keeps no integer type.
// The value with the empty name (a key's default value) is kept under the name "(Default)".
//
// Every write and delete is synced before it returns; QSettings replaces the file atomically.
// A file that QSettings could not read or parse is never written: keys on it refuse writes
// until the file changes, so nothing the program did not set is lost. When the file's place
// holds a directory, FIFO or device, the key is empty and refuses writes (nothing blocks).
// System-wide settings files are not read: the key is the user's alone.

#include "platform/registry/RegistryBackend.h"

#include <cstddef>
#include <string>

namespace platform {

// Times the real store has written the settings file since the program started: one for each
// write or delete outside a batch, one for each batch that changed anything.
std::size_t SettingsWrites();

// The first problem met with the settings file, in words for the status bar, or empty:
//   "Settings cannot be saved: /home/me/.config/Qerano is read-only, so changes last only …"
//   "The settings file /home/me/.config/Qerano/Vantrel.conf could not be read; …"
// Found when a key is opened (a folder, FIFO or device in the file's place; a file in a
// folder's place; a folder that may not be written; a file that could not be parsed) and when
// a write fails. The program goes on with what its keys hold.
const std::string& SettingsProblem();
void ForgetSettingsProblem(); // for tests that make one problem after another

class SettingsRegistry : public RegistryBackend {
public:
    std::unique_ptr<RegistryKey> OpenKey(const std::string& path, bool writable) override;
};

// While one lives, writes and deletes through the real store are held back from the file
// (stores opened meanwhile in this process already read them) and reach it together, in one
// write, when the last one ends; so another program never reads half of a set of changes.
// Writes held back report success. Other stores (MemoryRegistry) are not affected.
//
//   { ScopedSettingsBatch batch; wavelength.Entry("Bottom").SetText(…);
//     config.Entry("Treble Colour").SetText(…); }   // one write of both, here
class ScopedSettingsBatch {
public:
    ScopedSettingsBatch();
    ~ScopedSettingsBatch();
    ScopedSettingsBatch(const ScopedSettingsBatch&) = delete;
    ScopedSettingsBatch& operator=(const ScopedSettingsBatch&) = delete;
};

// Why a write to the real store did not reach the settings file ("the settings folder is
// read-only", "the disk holding the settings is full", ...), for the first such failure since
// the last call; empty when every write since then reached it. Writes held back by a batch
// reach the file, or fail, when the batch ends.
std::string TakeSettingsWriteError();

} // namespace platform

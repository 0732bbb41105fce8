#pragma once

// The index an import leaves in the user's data folder: every method of the library with the
// fields the search and the ring need, in one flat file that loads into memory whole. An
// import writes a new index beside the old and puts it in place only once all went well.

#include "library/LibraryMethod.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace library {

QString DataDir();    // the user's data folder for Vantrel (AppLocalDataLocation)
QString IndexPath();  // the index in it: <data>/methods-library.index
QString MethodsDir(); // where rung library methods are written: <data>/methods

// Writes `methods` to `path`, replacing it only when the whole file was written and synced;
// on any failure the old file is kept byte for byte and `error` says why ("No space left on
// device"). Methods the index cannot hold (more than kMaxMethods, or a text longer than the
// bounds of LibraryLimits.h) are refused before anything is written.
bool SaveIndex(const std::vector<LibraryMethod>& methods, const QString& path, QString& error);

// The methods of the index at `path`, or nothing with the reason in `error` (no index yet:
// "no methods library has been imported"). Only a regular file is opened, so a FIFO in its
// place fails at once; a damaged index is refused without holding what its counts claim.
std::optional<std::vector<LibraryMethod>> LoadIndex(const QString& path, QString& error);

struct ImportResult {
    bool ok = false; // the index was replaced
    int methods = 0; // methods in the new index
    int skipped = 0; // methods left out, each unringable
    QString message; // one paragraph for the user, success or failure
};

// Reads the library file at `file` (XML or zip) and writes its index to `indexPath`. On any
// failure the index there is left as it was. `progress` hears percentages, 0 to 100, each
// once, on the thread that imports. Once `cancelled` is true the import stops soon after and
// fails, keeping the old index.
ImportResult ImportLibrary(const QString& file, const QString& indexPath,
                           const std::function<void(int percent)>& progress = {},
                           const std::atomic_bool* cancelled = nullptr);

} // namespace library

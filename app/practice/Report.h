#pragma once

// A practice written down: every blow as CSV, and one line a practice in the history file.
// Files are written whole through the one writer, so a full disk never leaves half a file.
//
//   row,bell,place,stroke,expected_ms,struck_ms,error_ms
//   1,2,2,H,1318.7,1340.2,21.5
//   2,2,2,B,3296.7,,            (missed)
//
//   date,method,stage,bells,blows,missed,mean_ms,sd_ms,rms_ms,ended
//   2026-12-13 17:05,Plain Bob Minor,6,2,120,0,4.2,18.5,19.0,stood
//   2026-12-13 17:20,Plain Bob Minor,6,2,64,0,6.0,21.0,21.9,stopped   (closed before Stand)

#include "practice/Score.h"

#include <string>
#include <vector>

namespace practice {

// The per-blow CSV, its header first; bells and places counted from 1, times to 0.1 ms.
std::string BlowsCsv(const std::vector<Blow>& blows);

// Writes it to `path`; false with the reason in `error`.
bool WriteBlowsCsv(const std::string& path, const std::vector<Blow>& blows, std::string& error);

// One practice in the history.
struct HistoryEntry {
    std::string date;   // "2026-12-13 17:05", local time
    std::string method; // its title and stage, "Plain Bob Minor"; a touch's, or "Rounds"
    int stage = 0;
    std::string bells; // "2", or "5+6" for two
    int blows = 0, missed = 0;
    double meanMs = 0, sdMs = 0, rmsMs = 0;
    bool stopped = false; // the window closed before Stand: kept as far as it was rung
};

inline constexpr const char* kHistoryHeader =
    "date,method,stage,bells,blows,missed,mean_ms,sd_ms,rms_ms,ended";
// The header before "ended" was kept: its lines were all stood, and it is read still.
inline constexpr const char* kFirstHistoryHeader =
    "date,method,stage,bells,blows,missed,mean_ms,sd_ms,rms_ms";

// The entry of a practice now, from its blows' figures.
HistoryEntry MakeHistoryEntry(const std::string& method, int stage, const std::vector<int>& bells,
                              const StrokeScore& all);

std::string HistoryLine(const HistoryEntry& entry); // without the newline

// Appends `entry` to the history file at `path` (its folder made when missing): the old file
// read with the opener, the whole new one written with the writer. A file that is no history
// (another header) is left alone, with the reason.
bool AppendHistory(const std::string& path, const HistoryEntry& entry, std::string& error);

// The entries of the history at `path`, oldest first; lines that do not read are passed over.
// None, with the reason, when the file cannot be read (none at all is no error).
std::vector<HistoryEntry> ReadHistory(const std::string& path, std::string& error);

inline constexpr const char* kHistoryFile = "practice-history.csv"; // in the data folder

} // namespace practice

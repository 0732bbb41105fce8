#pragma once

// Where an export may write. A picture or a sound written over the method it was made from,
// or over a method the window lists, loses that method; a FIFO or a device would block the
// export or swallow it. Both are refused before any work is done.

#include "braid/headless/MethodArgument.h"

#include <optional>
#include <string>

namespace headless {

// Why `output` may not be written by an export of `methodFile` (empty for None), or "" when it
// may: it is not a regular file (never forced), or, unless `force`, it is the method file
// itself, a file the user made read-only, or a method file of the catalogue or of the bundled
// library (the same file however it is named: "./m.zelq", a link, another hard link). Reads the
// catalogue from the user's settings, so it is asked before any private store replaces them.
// Every output of the program asks it: pictures, sounds, diagrams and practice reports.
//   ("m.zelq", "./m.zelq", false) → "it is the method file being read (--force writes over it)"
std::string WhyNotExportTo(const std::string& output, const std::string& methodFile, bool force);

// WhyNotExportTo for a file the window saves (File > Export Diagram), where there is no
// --force: "it is a method file in the method list", "it is read-only", …, or "".
std::string WhyNotSaveTo(const std::string& path);

// Where a practice's per-blow report may go (--report FILE), asked when the practice starts so
// the blows are never rung for a file that cannot take them: WhyNotExportTo without --force
// (the practice history, a method of the list, a read-only file, a FIFO, /dev/full, a folder),
// and a folder that is missing or cannot be written.
std::string WhyNotReportTo(const std::string& report);

// The practice history in the user's data folder.
std::string PracticeHistoryPath();

// WhyNotExportTo, its reason printed ("vantrel: cannot write OUT: …"); true when it may.
bool MayExportTo(const std::string& output, const std::string& methodFile, bool force);

// The method an export of `method` (none when empty) at `stage` rings, once its output `path`
// is known to be writable: nothing, with the reason printed, when the method cannot be found
// or the output is refused. Called before any work, so a refusal costs nothing.
std::optional<MethodArgument> ExportMethod(const std::string& method, int stage,
                                           const std::string& path, bool force);

// As ExportMethod for the touch file `touchPath` (--touch): its rows as one method text at the
// touch's stage, or nothing with the reason printed (an error in the file, a touch too long
// to write as a method).
std::optional<MethodArgument> ExportTouch(const std::string& touchPath, const std::string& path,
                                          bool force);

} // namespace headless

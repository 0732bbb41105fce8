#pragma once

// Where an export may write. A picture or a sound written over the method it was made from,
// or over a method the window lists, loses that method; a FIFO or a device would block the
// export or swallow it. Both are refused before any work is done.

#include <string>

namespace headless {

// Why `output` may not be written by an export of `methodFile` (empty for None), or "" when it
// may: it is not a regular file (never forced), or, unless `force`, it is the method file
// itself or a method file of the catalogue or of the bundled library (the same file however it
// is named: "./m.zelq", a link, another hard link). Reads the catalogue from the settings.
//   ("m.zelq", "./m.zelq", false) → "it is the method file being read (--force writes over it)"
std::string WhyNotExportTo(const std::string& output, const std::string& methodFile, bool force);

} // namespace headless

#pragma once

#include <cstdio>
#include <string>

namespace headless {

// Writes the text gathered so far to stdout and empties it. Rows are gathered and written in
// batches, so a long run costs few writes; false when stdout took less than all of it (a full
// disk, a closed pipe), which the caller reports.
inline bool FlushToStdout(std::string& out) {
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return written;
}

} // namespace headless

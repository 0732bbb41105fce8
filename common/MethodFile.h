#pragma once

// Reading method files without ever blocking: only regular files are opened, and they are
// opened non-blocking, so a path naming a FIFO, a device or a socket fails at once.

#include <cstddef>
#include <string>

// The first `maxBytes` bytes of the regular file at `path` (fewer when it is shorter), as they
// are. False, with `bytes` empty, when the path is empty or holds a zero byte, names no regular
// file, or cannot be opened or read.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

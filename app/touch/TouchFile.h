#pragma once

// Touch files (.touch): read with the one opener that never blocks, and at most
// kMaxTouchBytes of them, then made ready to ring.

#include "touch/Touch.h"

#include <cstddef>
#include <optional>
#include <string>

namespace touch {

inline constexpr std::size_t kMaxTouchBytes = 32767; // as long as a method file may be

// The text of the touch file at `path` (at most kMaxTouchBytes), or why it cannot be had, in
// the words every place that reads a touch file uses: "cannot read the touch file: not a
// regular file", "the touch file is longer than 32767 bytes". "" when it was read.
std::string ReadTouchBytes(const std::string& path, std::string& text);

// The touch in the file at `path`, or nothing with one line in `error`: "t.touch:3:17: \")\"
// expected", "t.touch: cannot read the touch file: No such file or directory".
std::optional<Touch> ReadTouchFile(const std::string& path, const Importer& importer,
                                   std::string& error);

// The touch in `text`, its messages naming `name` as ReadTouchFile's name the file.
std::optional<Touch> ReadTouch(std::string_view text, const std::string& name,
                               const Importer& importer, std::string& error);

// "t.touch:3:17: message".
std::string Where(const std::string& name, const TextError& error);

} // namespace touch

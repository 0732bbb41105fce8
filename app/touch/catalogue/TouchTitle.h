#pragma once

// How the Touch list names a touch: its title and length, "720 Plain Bob Minor", as a ringer
// names a touch, rather than its file's name.

#include "touch/TouchText.h"

#include <string>
#include <string_view>

namespace touch {

// The name of the touch file `text` (read as `read`) at `path`: its title line; else its first
// comment up to a colon or full stop ("// 720 Plain Bob Minor: the extent" → "720 Plain Bob
// Minor"); else the file's name less ".touch". The length it gives ("720 rows") is put before a
// title that does not name it: title "Plain Bob Minor" → "720 Plain Bob Minor".
std::string TouchTitle(std::string_view text, const TouchText& read, const std::string& path);

} // namespace touch

#pragma once

// `vantrel --post ID` (or --post=ID) sends one window message (0x8001, 0x8002 or 0x8003) to the
// running program over the session D-Bus and ends.

#include <optional>

namespace platform {

inline constexpr int kPostSent = 0;        // the running program took the message
inline constexpr int kPostNoReceiver = 1;  // no bus, or no running program answered
inline constexpr int kPostBadArgument = 2; // the message number is missing or unknown

// Sends the message of `text` ("0x8001", or the same number in decimal) and reports any
// failure on standard error.
int PostMessage(const char* text);

// The --post form of the command line: the exit status when argv asks for it, nothing when
// the command line is of another kind. Makes its own QCoreApplication when there is none.
std::optional<int> PostFromCommandLine(int argc, char** argv);

} // namespace platform

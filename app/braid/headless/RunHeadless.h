#pragma once

// The modes of `vantrel` that run without a window:
//   vantrel --rows FILE [--stage N] [--changes K]      rounds, then the row after each change
//   vantrel --export-png OUT.png [--method FILE] [--width W] [--height H] [--changes K]
//   vantrel --prove FILE [--rows]                     ring a touch file and prove it
//   vantrel --help | --version
// main() calls RunHeadless first and starts the window only when it gives no exit status.

#include <optional>

// The exit status of the headless mode the arguments ask for (0 done, 1 failed, 2 bad
// arguments, with a one-line message on stderr), or nothing when they ask for none.
std::optional<int> RunHeadless(int argc, char** argv);

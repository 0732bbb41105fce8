#pragma once

// The library's headless modes:
//   vantrel --import-library FILE   imports the library file (XML or zip) into the index
//   vantrel --find TEXT [--stage N] prints the matching methods, one a line, tab-separated:
//                                   title, stage, classification, lead length, lead head;
//                                   a tab, line break or backslash in a field is escaped
//                                   (\t, \n, \r, \\). TEXT needs a word, as the search
//                                   sees words: ".*" is refused as "" is.

#include "common/CommandLine.h"

#include <optional>
#include <string>
#include <vector>

namespace library {

// The exit code when the command line asks for one of these modes; nothing otherwise.
std::optional<int> RunLibraryCommand(int argc, char** argv);

// These modes in vantrel --help and --version, with their lines.
std::vector<cmdline::UsageEntry> LibraryUsageEntries();

} // namespace library

#pragma once

// The library's headless modes:
//   vantrel --import-library FILE   imports the library file (XML or zip) into the index
//   vantrel --find TEXT [--stage N] prints the matching methods, one a line, tab-separated:
//                                   title, stage, classification, lead length, lead head;
//                                   a tab, line break or backslash in a field is escaped
//                                   (\t, \n, \r, \\). TEXT needs a word, as the search
//                                   sees words: ".*" is refused as "" is.

#include <optional>
#include <string>

namespace library {

// The exit code when the command line asks for one of these modes; nothing otherwise.
std::optional<int> RunLibraryCommand(int argc, char** argv);

// The lines these modes add to vantrel --help.
std::string LibraryUsageText();

} // namespace library

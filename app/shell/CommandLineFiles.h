#pragma once

#include <string>
#include <vector>

// The FILEs of `vantrel FILE…` as full paths, byte for byte as given (a name need not be
// UTF-8): options are skipped until "--", which ends them; a relative path is taken from the
// current directory; "." and empty parts are dropped and each ".." takes the part before it.
std::vector<std::string> CommandLineFiles(int argc, const char* const* argv);

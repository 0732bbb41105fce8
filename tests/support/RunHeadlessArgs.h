#pragma once

// The headless entry run in the test's own process as main() would run it, for the tests that
// look inside what it did (settings, captured stdout, a failing writer).

#include "braid/headless/RunHeadless.h"

#include <optional>
#include <string>
#include <vector>

namespace testprogram {

// `arguments` after the program's name; the exit status, or none where the window would start.
inline std::optional<int> RunHeadlessArgs(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "vantrel");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return RunHeadless(static_cast<int>(arguments.size()), argv.data());
}

} // namespace testprogram

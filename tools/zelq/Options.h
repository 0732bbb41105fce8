#pragma once

// The zelq tool's command line.

#include <optional>
#include <string>
#include <vector>

namespace zelqtool {

struct Options {
    enum class Mode { Run, Eval, FromNotation, Help, Version };
    Mode mode = Mode::Run;          // what the tool is asked to do
    int stage = 8;                  // --stage: bells to produce notation for
    int flags = 49;                 // --flags: output style, as the program passes it
    bool wide = false;              // --wide: every place in braces
    std::string file = "-";         // method file; "-" is standard input
    std::string expression;         // --eval: the expression
    int n = 0, i = 0, j = 0, k = 0; // --n, --i, --j, --k: the evaluator's variables
    std::string notation;           // --from-notation: standard place notation to convert
    std::string name;               // --name: the converted method's name
};

// Options from argv, or nullopt with a one-line message in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text printed by --help.
std::string Usage();

} // namespace zelqtool

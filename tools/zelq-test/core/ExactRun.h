#pragma once

// One run of a method text for exactly the stage given, as `zelq --stage N` makes it: no
// fallback to a lower stage. The loader lowers the stage after a failure and then shows the
// last run's error; this keeps the first, on the stage asked, with its place.

#include <string>
#include <string_view>

namespace zelqtest {

struct ExactRun {
    int stage = 0;
    bool ok = false;      // an end command ran
    int error = 0;        // the interpreter's error when !ok
    std::string message;  // that error's message from the program's message table
    int errorOffset = -1; // byte offset into the text where scanning stopped; −1 when ok
};

ExactRun RunExactly(std::string_view text, int stage);

} // namespace zelqtest

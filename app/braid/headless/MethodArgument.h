#pragma once

// What a method named on the command line is, for every headless mode alike (--rows FILE,
// --method FILE of --export-png and --export-wav): a file, a method that comes with Vantrel by
// its file name, or a method of the imported library by its title.

#include <string>

class CBraid;

namespace headless {

struct MethodArgument {
    std::string file;  // the method file to load; what was given when it names none
    int stage = 0;     // the stage asked for, or an imported method's own
    std::string error; // why it cannot be rung although it was found, or ""
    std::string text;  // a touch (--touch) rung out as one method text, loaded instead of file
};

// The method `given` names, at `stage` unless it is an imported method with its own stage.
//   "pb.zelq" (a file here) → "pb.zelq";  "plain-bob" → <bundled>/plain-bob.zelq
//   "Cambridge Surprise Minor" → <data>/methods/cambridge-surprise-minor.zelq, stage 6
//   a title whose file cannot be written → error "Cannot write the method file …: Read-only…"
//   "no-such" → "no-such", so loading it fails naming what the user wrote
MethodArgument ResolveMethodArgument(const std::string& given, int stage);

// Why the braid could not load its method at `stage`, in words: the interpreter's message, or
// for a stage the method's header refuses, "not rung on 3 bells (its header names the stages)".
std::string WhyNotLoaded(const CBraid& braid, int stage);

} // namespace headless

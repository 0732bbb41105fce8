#pragma once

// What `import "NAME"` of a touch file brings: a method that comes with Vantrel, by its title
// ("Plain Bob") or its file name ("plain-bob"), or a method of the imported library by its
// title ("Cambridge Surprise Minor"), rung at the touch's stage, with its calls.

#include "touch/Touch.h"

namespace headless {

// The importer of the headless modes; the calls table is calls.tsv beside the bundled methods.
touch::Importer MethodImporter();

// The touch in the file at `path`, rung from rounds and written as the text of one method
// whose single lead is the whole touch, for the braid to draw or strike: `text` and `stage`.
// False with one line in `error` (the file's error with its line and column, or a touch too
// long for a method text).
bool TouchAsMethod(const std::string& path, std::string& text, int& stage, std::string& error);

} // namespace headless

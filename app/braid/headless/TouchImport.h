#pragma once

// What `import "NAME"` of a touch file brings: a method that comes with Vantrel, by its title
// ("Plain Bob") or its file name ("plain-bob"), or a method of the imported library by its
// title ("Cambridge Surprise Minor"), rung at the touch's stage, with its calls.

#include "touch/Touch.h"

namespace headless {

// The importer of the headless modes; the calls table is calls.tsv beside the bundled methods.
touch::Importer MethodImporter();

} // namespace headless

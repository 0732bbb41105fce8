#pragma once

#include "HeadlessOptions.h"

namespace headless {

// --rows: prints the rows of the method file to stdout. 0, or 1 when it does not load.
int RunRows(const Options& options);

// --export-png: draws the braid and writes the picture. 0, or 1 when the method does not load
// or the file cannot be written.
int RunExportPng(const Options& options);

} // namespace headless

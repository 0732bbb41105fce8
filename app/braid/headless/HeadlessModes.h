#pragma once

#include "braid/headless/HeadlessOptions.h"

namespace headless {

// --rows: prints the rows of the method file to stdout. 0, or 1 when it does not load.
int RunRows(const Options& options);

// --export-png: draws the braid and writes the picture. 0, or 1 when the method does not load
// or the file is refused or cannot be written (the old file is then kept).
int RunExportPng(const Options& options);

// --export-wav: strikes the method's rows as the window's sound would and writes them as a
// WAV file, streamed block by block. 0, or 1 when the method does not load, the sound is too
// long or too large for the disk, or the file is refused or cannot be written (the old file is
// then kept).
int RunExportWav(const Options& options);

// --prove: rings the touch file and prints its length, last row and proof (with --rows, every
// row first). 0 true and round, 1 false or not round, 2 the file cannot be read or has an error.
int RunProve(const Options& options);

// --export-pdf and --export-svg: lays out the blue-line diagram of the method or touch and
// writes it. 0, or 1 when the method or touch cannot be read, the diagram does not fit the
// paper, or the file is refused or cannot be written (the old file is then kept).
int RunExportDiagram(const Options& options);

} // namespace headless

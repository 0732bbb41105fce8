#pragma once

// A library method made ringable: converted to Zelq and written as a method file, which the
// window catalogues as a dropped file and the headless modes read as any other.

#include "library/LibraryMethod.h"

#include <QString>

#include <string>

namespace library {

// A file name for the method: its title folded to lower-case letters and digits joined by
// "-", with ".zelq".  "Cambridge Surprise Major" → "cambridge-surprise-major.zelq";
// "Zürich S. Major/2" → "zurich-s-major-2.zelq"; a title with no letters → "method.zelq".
QString SafeFileName(const QString& title);

// Writes the method as a Zelq file in `dir` (made when missing) and gives its path; empty,
// with the reason in `error`, when it cannot be converted or written. A file of that name
// holding another method (or anything else: a FIFO, a folder) is kept, and "-2", "-3", …
// added to the new one's name. Written through files::CFileWriter; only regular files are
// read, so nothing there can make it wait.
QString WriteMethodFile(const LibraryMethod& method, const QString& dir, QString& error);

// For the headless modes: when `file` names no file and the imported library has a method of
// that title, `file` becomes the method's Zelq file in the data folder and `stage` its stage.
// Otherwise both are left as they are, so the error names what the user wrote. Returns "", or
// why the title's method file could not be written ("Cannot write the method file
// …/methods/x.zelq: Read-only file system").
std::string ResolveImportedTitle(std::string& file, int& stage);

} // namespace library

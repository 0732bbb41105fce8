#pragma once

// The method library that comes with the program: Zelq files in one directory, with an
// order.txt naming them in the order a first start catalogues them.
//
//   order.txt: "# by family\nplain-bob.zelq\n\ngrandsire.zelq\n"
//   directory: grandsire.zelq, kent.zelq, plain-bob.zelq, order.txt
//   BundledMethodFiles(dir) → {dir/plain-bob.zelq, dir/grandsire.zelq, dir/kent.zelq}

#include <string>
#include <vector>

class CMethodCatalogue;
class CRegistry;

// The installed library beside a program in `programDir`: <programDir>/../share/vantrel/methods.
std::string InstalledMethodDir(const std::string& programDir);

// The library of this program: the installed one when it exists, otherwise the one in the
// source tree it was built from, so a program run from its build tree finds it too. Works
// before any Qt application object exists.
std::string BundledMethodDir();

// The library's method files as paths in `dir`, in catalogue order: those named in order.txt
// (blank lines and lines starting with "#" skipped; names holding a "/", repeated or naming no
// regular file skipped), then every other regular *.zelq file of `dir` in byte order of name.
// A missing order.txt leaves name order; a missing directory gives no files.
std::vector<std::string> BundledMethodFiles(const std::string& dir);

// The method file a command line means by `path`: `path` itself when it exists or holds a
// "/", otherwise the library file of `dir` named `path` or `path` + ".zelq", when there is
// one. Anything else is given back unchanged, so its error names what the user wrote.
//   "plain-bob" → dir/plain-bob.zelq;  "./plain-bob" → "./plain-bob"
std::string FindMethodFile(const std::string& path, const std::string& dir);

// A start's settings: the defaults written through `config` (open on the Config key) when
// "Defaults" is unset, and on that first start only, the method library of `dir` catalogued
// into `catalogue` when it has no entry. True when the library was catalogued.
bool ApplyFirstStart(CRegistry& config, CMethodCatalogue& catalogue, const std::string& dir);

// ApplyFirstStart through stores of its own on the Config and Methods keys, for the programs
// without a main window (the headless exports, the workbench): each makes the same first start
// as the window, so the window, started later, still finds its library. True when the library
// of `dir` was catalogued.
bool RunFirstStart(const std::string& dir = BundledMethodDir());

#pragma once

// What `import "NAME"` of a touch file brings: a method that comes with Vantrel, by its title
// ("Plain Bob") or its file name ("plain-bob"), or a method of the imported library by its
// title ("Cambridge Surprise Minor"), rung at the touch's stage, with its calls.

#include "braid/TouchOnBraid.h"
#include "touch/Touch.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace headless {

// The importer of the headless modes; the calls table is calls.tsv beside the bundled methods.
touch::Importer MethodImporter();

// The method in the file at `file` rung on `stage` bells with its calls, loaded as the window
// loads a method; nothing with the reason in `error`.
std::optional<touch::MethodCalls> ImportMethodFile(const std::string& file, int stage,
                                                   std::string& error);

// `touch` (read from the file at `path`, its method imported) rung and proved once and kept
// for the braid; null with one line in `error`. Safe off the window's thread: `progress` and
// `stop` are RingTouch's.
std::shared_ptr<const braid::TouchOnBraid>
RingTouchOnBraid(const touch::Touch& touch, const std::string& path, std::string& error,
                 std::atomic<std::int64_t>* progress = nullptr,
                 const std::atomic<bool>* stop = nullptr);

// The touch in the file at `path` with its method brought by `importer`, rung and proved once
// and kept for the braid; null with one line in `error` ("t.touch:3:17: \")\" expected").
std::shared_ptr<const braid::TouchOnBraid>
RingTouchFile(const std::string& path, const touch::Importer& importer, std::string& error);

// The touch in the file at `path`, rung from rounds and written as the text of one method
// whose single lead is the whole touch, for the braid to draw or strike: `text` and `stage`.
// False with one line in `error` (the file's error with its line and column, or a touch too
// long for a method text).
bool TouchAsMethod(const std::string& path, std::string& text, int& stage, std::string& error);

} // namespace headless

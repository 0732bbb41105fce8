#pragma once

// A touch chosen in the window, rung and proved off the window's thread. A touch may run to
// millions of rows (seconds of work): the window goes on answering, and shows how far the
// ringing has come, until the touch is ready. Most touches are rung within a blink, and then
// nothing is shown and no event is handled meanwhile.

#include "braid/TouchOnBraid.h"
#include "touch/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct RungOnBraid {
    std::shared_ptr<const braid::TouchOnBraid> touch; // null when it was not rung
    std::string error;                                // why not, in one line
    bool overtaken = false; // another touch was chosen while this one rang: say nothing
};

inline constexpr int kQuietRingingMs = 100; // rung within this, the window never waits visibly

// Rings `touch`, read from the file at `path` with its method imported, on a thread of its
// own, while the window's events are handled; `progress` is told the rows rung so far about
// ten times a second. Called again from one of those events, the earlier ringing stops and
// comes back overtaken, as it does when the program is closing.
RungOnBraid RingAnswering(const touch::Touch& touch, const std::string& path,
                          const std::function<void(std::int64_t rows)>& progress);

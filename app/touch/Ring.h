#pragma once

// Ringing a touch from rounds: every row in turn, with the call that made it.

#include "touch/Touch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

namespace touch {

// Called for every row after rounds, in order. `call` is empty, or for the row that ends a
// call "-" (a bob) or "s" (a single), with the calling position when a course named it ("-W").
using RowSink = std::function<void(const Row& row, std::string_view call)>;

inline constexpr std::int64_t kMaxSteps = 50000000; // pieces looked at while ringing
inline constexpr int kMaxSearch = 1000;             // pieces rung looking for a calling position

// Rings `touch`, handing each row to `sink`. The number of changes rung, or nothing with the
// reason and the place in the file that made it in `error` (a touch longer than kMaxRows, a
// calling position that never comes up). `stop`, when given and set, ends it early ("stopped").
std::optional<std::int64_t> Ring(const Touch& touch, const RowSink& sink, TextError& error,
                                 const std::atomic<bool>* stop = nullptr);

} // namespace touch

#pragma once

// What the conductor says while a touch is rung, and when: each call's word a whole pull
// before the change it alters, "That's all" after the last call, and "Stand" as the touch
// ends. Words and rows only; the voice that speaks them is the sound's.
//
//   ConductorScript(120 of Plain Bob Minor, bobs at 12, 60, 72 and 120)
//     → Bob@9, Bob@57, Bob@69, Bob@117, That's all@118, Stand@120

#include "touch/RungTouch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace touch {

inline constexpr const char* kSayBob = "Bob";
inline constexpr const char* kSaySingle = "Single";
inline constexpr const char* kSayThatsAll = "That's all";
inline constexpr const char* kSayStand = "Stand";

// One word of the conductor's, spoken from the first blow of `row` (rows from 1 after rounds).
struct SpokenCall {
    std::string word;
    std::int64_t row = 0;

    bool operator==(const SpokenCall&) const = default;
};

// The words of `touch` in the order they are spoken (by row; at one row, as the conductor
// says them).
std::vector<SpokenCall> ConductorScript(const RungTouch& touch);

// Every word a script may hold, for a voice to make ready before the first is needed.
std::vector<std::string> ConductorWords();

} // namespace touch

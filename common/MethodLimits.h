#pragma once

// How much of a method file is read, shared by the program, its tools and the converter.

#include <cstddef>

namespace methods {

inline constexpr std::size_t kMaxMethodBytes = 32767; // longest method text that is run
inline constexpr std::size_t kNameWindowBytes = 999;  // bytes searched for the header's name

} // namespace methods

#pragma once

#include <string_view>

// The program's string table: interpreter messages live at 101 + error code.
namespace res {

inline constexpr int IDS_ZELQ_FIRST = 101;      // message of interpreter error code 0
inline constexpr int kUnreadableFileError = 14; // the method file could not be read

// Text of string resource `id`, or an empty view when there is none.
std::string_view LoadString(int id);

// Message shown for interpreter error `code` (resource 101 + code); "Unknown error." for a
// code outside the table.
std::string_view ZelqMessage(int code);

} // namespace res

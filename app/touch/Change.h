#pragma once

// Rows and changes as a touch rings them: a row is the bells in their places (bell 0 is the
// treble), a change is the places it makes, counted from 1. A change with no places is a
// cross. Places are kept sorted and always include the external places the stage implies.

#include <string>
#include <string_view>
#include <vector>

namespace touch {

inline constexpr int kMinStage = 3;  // fewer bells ring no touch worth proving
inline constexpr int kMaxStage = 33; // the most bells the bell symbols can write

using Row = std::vector<unsigned char>; // bell in each place, from 0
using Change = std::vector<int>;        // places made, sorted, from 1; empty: a cross

// Rounds on `stage` bells.
Row Rounds(int stage);

// `row` after `change`: bells in places not made swap in pairs from the front.
void ApplyChange(const Change& change, Row& row);

// The row as bell symbols: "123456".
std::string RowText(const Row& row);

// The change as ringers write it: "14", "x", "1256".
std::string ChangeText(const Change& change);

// One change at `stage`, with implied external places filled in: "4" on 6 → {1, 4}, "5" on 6
// → {5, 6}. Empty `error` on success; else why the places make no change on that stage.
Change MakeChange(std::vector<int> places, int stage, std::string& error);

// A notation block as written after "&" or "+": changes separated by "." or by a cross
// ("-", "x" or "X"); places are bell symbols. `palindrome` mirrors it about its last change
// ("&x.14.x" on 4 → x 14 x 14 x... as x.14.x.14.x). Empty `error` on success, else the words
// and the offset in `text` where it went wrong in `errorAt`.
std::vector<Change> ParseBlock(std::string_view text, int stage, bool palindrome,
                               std::string& error, std::size_t& errorAt);

// The changes of the program's change list (places from 1, 0 a cross, -1 ends a change, -2
// ends the list), each completed for `stage` as MakeChange does. Empty `error` on success.
std::vector<Change> FromChangeList(const std::vector<int>& list, int stage, std::string& error);

} // namespace touch

#pragma once

// The method being animated: its interpreter, its place notation expanded into a change list,
// the stage it was produced for, and the lead and row counters the braid's change step advances.
//
// Change list values: a place counted from 1 (place p moves position p − 1 of the row); 0 a
// cross, always followed by −1; −1 the end of a change; −2 once, as the last entry, which also
// ends the last change. Places stand as the notation gives them: 0, negative places and places
// above the stage may reach the list, so its walker must check them.
//   "x14x14" → 0 −1 1 4 −1 0 −1 1 4 −2      "14.36"   → 1 4 −1 3 6 −2
//   "{1}{36}" → 1 36 −1 −2                  "3E.T"    → 3 11 −1 12 −2      "" → −2

#include "common/MethodLimits.h"
#include "zelq/Zelq.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CPlaceNotation {
public:
    // A position in m_changes: an index from 0. The list ends with kEndOfList, so a walker that
    // moves on only while it has not reached kEndOfList never leaves it. Every load replaces
    // the list: restart cursors at 0 after Load, LoadFile or Parse.
    using Cursor = std::size_t;

    static constexpr int kCross = 0;        // a change making no places
    static constexpr int kEndOfChange = -1; // closes a change
    static constexpr int kEndOfList = -2;   // last entry of every list
    static constexpr int kOutputFlags = 49; // crosses as "x", explicit place 1 and top place
    static constexpr std::size_t kMaxFileBytes = methods::kMaxMethodBytes; // longest text run
    static constexpr const char* kNoneMethod = "@(\"None\",2,~,1).";       // the built-in method

    CPlaceNotation();

    // Appends the values in order and counts them: Append({place}), Append({kCross, -1}).
    void Append(std::initializer_list<int> values);

    // Rebuilds the change list from m_zelq.m_strNotation. False for a brace group that never
    // closes: its number is appended and the list is ended with −2 there.
    bool Parse();

    // "None" (exactly, with case) loads the built-in method: the list −2 alone, m_nStage
    // unchanged. Any other name loads catalogue entry `index` ("1", "2", …) of the Methods key.
    // Non-zero on success.
    int Load(std::string_view name, int index);

    // Runs the method file at `path` for m_nStage bells, else for m_nStage − 1, else for the
    // highest stage below that the header's minimum and step allow; m_nStage becomes the stage
    // of the last run. Reads at most 32767 bytes, up to the first zero byte. A file that cannot
    // be read (missing, a directory, a FIFO or device, no permission) fails with interpreter
    // error 14 and its path as m_zelq.m_strSource. Non-zero on success.
    int LoadFile(const std::string& path);

    // As LoadFile, for a method text already in memory (cut at its first zero byte and at
    // 32767 bytes, as a file would be).
    int LoadText(std::string_view text);

    std::vector<int> m_changes; // the change list (see above)
    int m_nStage = 0;           // bells the method was produced for
    int m_nLead = 0;            // lead counter, shown as "Lead: %d"
    int m_nRow = 0;             // row counter, shown as " Row: %ld"
    int m_nEntries = 0;         // values appended since the list was last emptied; 0 no method
    Zelq m_zelq;                // the interpreter; m_strSource is what the panes show
    std::string m_strBells;     // bell symbols, bell 1 first: "1234567890ETABCDFGHJKLMNPQRSUVWYZ"

private:
    int RunStage(int stage, bool retry); // ProcessZelq, then Parse on success
    void Clear();                        // empty list, no entries
};

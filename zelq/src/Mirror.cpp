// Mirror blocks and the mirror command: the palindromic half of a method written once.

#include "zelq/Zelq.h"
#include "zelq/src/Output.h"

#include <algorithm>
#include <string>

// \(commands) — records the items its commands write
bool Zelq::MirrorBlock() {
    if (!SeekChar(m_nPos, '(')) {
        return false;
    }
    m_bMirror = true;
    if (m_nFlags & 4) {
        AppendItem("&");
    }
    while (ExecuteCommand()) {
    }
    // Also when the block ends inside another, so the rest of the outer block is not recorded.
    m_bMirror = false;
    return m_nError == kNoError;
}

// / — writes the recorded items in reverse order, or " +" in the shorthand style (flag 4)
bool Zelq::MirrorCommand() {
    if (m_nFlags & 4) {
        AppendItem(" +");
        m_mirror.clear();
        return WithinOutputLimit();
    }
    // The reflection may pass the output limit, so the room is checked before anything is
    // written.
    std::size_t nSize = 0;
    for (const std::string& item : m_mirror) {
        nSize += std::max<std::size_t>(item.size(), 1);
    }
    if (m_strNotation.size() + nSize > static_cast<std::size_t>(kOutputLimit)) {
        m_mirror.clear();
        m_nError = kOutputTooLong;
        return false;
    }
    for (; !m_mirror.empty(); m_mirror.pop_back()) {
        AppendItem(m_mirror.back());
    }
    return true;
}

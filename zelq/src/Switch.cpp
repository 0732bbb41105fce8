// The Switch command: one Emit item chosen by the header alternative that took the stage.

#include "zelq/Zelq.h"
#include "zelq/src/Scanning.h"

// %('item','item'…)
bool Zelq::SwitchCommand() {
    if (!SeekChar(m_nPos, '(')) {
        return false;
    }
    char c;
    if (NextChar(c, true) && SkipSwitchItems(m_nAlternative - 1)) {
        // With the first alternative, whatever stands after '(' is taken as the opening quote.
        EmitCommand();
    }
    if (m_nError != kNoError) {
        return false;
    }
    return SeekChar(m_nPos, ')');
}

// Passes over nCount quoted items, m_nPos on the opening quote of the first; leaves m_nPos on
// the opening quote of the item after them.
bool Zelq::SkipSwitchItems(int nCount) {
    if (nCount <= 0) {
        return true;
    }
    if (m_strText[m_nPos] != '\'') {
        m_nError = kSwitchWithoutEmit;
        return false;
    }
    for (int n = 0; n < nCount; ++n) {
        ++m_nPos;
        if (!SeekChar(m_nPos, '\'')) {
            return false;
        }
        ++m_nPos;
        if (!SeekChar(m_nPos, '\'')) {
            return false;
        }
    }
    return true;
}

#pragma once

// The scanner's steps taken for every character: inline, so that the commands that read a
// character at a time (Emit above all) do not pay a call for each. Every source that calls
// them includes this header.

#include "zelq/Zelq.h"
#include "zelq/src/Symbols.h"

// Every scanning step is paid for from a budget that ProcessZelq fills, so that no method,
// however its loops are nested, can keep the caller busy for long.
inline bool Zelq::Spend(int nSteps) {
    if (m_nStepsLeft < nSteps) {
        m_nStepsLeft = 0;
        m_nError = kOutputTooLong;
        return false;
    }
    m_nStepsLeft -= nSteps;
    return true;
}

// The character at m_nPos (one further when bStep), skipping white space; false at the end.
inline bool Zelq::NextChar(char& c, bool bStep) {
    if (bStep) {
        ++m_nPos;
    }
    if (!Spend(1)) {
        return false;
    }
    if (m_nPos >= m_nLength) {
        m_nError = kEndOfText;
        return false;
    }
    const int nStart = m_nPos;
    c = m_strText[m_nPos];
    while (zelq::IsBlank(c) && m_nPos < m_nLength) {
        c = m_strText[++m_nPos];
    }
    if (!Spend(m_nPos - nStart)) {
        return false;
    }
    if (m_nPos >= m_nLength) {
        m_nError = kEndOfText;
        return false;
    }
    return true;
}

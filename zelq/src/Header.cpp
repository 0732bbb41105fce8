// The Header command: method name and the stage ranges it accepts.

#include "zelq/Zelq.h"

#include <string>

// @("Name",min,max,step|min,max,step…)
bool Zelq::ParseHeader() {
    if (!SeekChar(m_nPos, '(') || !SeekChar(m_nPos, '"')) {
        return false;
    }
    const int nNameStart = ++m_nPos;
    if (!SeekChar(m_nPos, '"')) {
        return false;
    }
    m_strName = m_strText.substr(nNameStart, m_nPos - nNameStart);
    if (!SeekChar(m_nPos, ',')) {
        return false;
    }
    m_nAlternative = 0;
    int nTilde = -1; // the next '~' at or after m_nPos, found once and reused
    for (;;) {
        ++m_nAlternative;
        m_nError = kNoError;
        if (!ReadAlternative(nTilde)) {
            return false;
        }
        const bool bAccepted = m_nStage >= m_nMinStage &&
                               (m_nMaxStage == -1 || m_nStage <= m_nMaxStage) &&
                               (m_nStageStep <= 0 || (m_nStage - m_nMinStage) % m_nStageStep == 0);
        if (bAccepted) {
            return SeekChar(m_nPos, ')');
        }
        // A refused stage tries the next '|', wherever it stands in the rest of the text.
        const auto nBar = m_strText.find('|', m_nPos);
        if (nBar == std::string::npos || static_cast<int>(nBar) >= m_nLength) {
            m_nError = kStageRefused;
            return false;
        }
        m_nPos = static_cast<int>(nBar);
    }
}

// min,max,step of one alternative, m_nPos on the ',' or '|' before min.
bool Zelq::ReadAlternative(int& nTilde) {
    m_nMinStage = ReadInteger(m_nPos + 1);
    if (m_nMinStage <= 0) {
        m_nError = kBadMinimumStage;
        return false;
    }
    ++m_nPos;
    if (!SeekChar(m_nPos, ',')) {
        return false;
    }
    m_nMaxStage = ReadInteger(m_nPos + 1);
    if (m_nMaxStage <= 0) {
        if (nTilde < m_nPos) {
            const auto nFound = m_strText.find('~', m_nPos);
            nTilde = nFound == std::string::npos ? m_nLength : static_cast<int>(nFound);
        }
        if (nTilde >= m_nLength) {
            m_nError = kBadMaximumStage;
            return false;
        }
        m_nPos = nTilde;
        m_nMaxStage = -1;
    } else if (m_nMaxStage < m_nMinStage) {
        m_nError = kBadMaximumStage;
        return false;
    }
    ++m_nPos;
    if (!SeekChar(m_nPos, ',')) {
        return false;
    }
    m_nStageStep = ReadInteger(m_nPos + 1);
    if (m_nStageStep < 0) {
        m_nError = kBadStageStep;
        return false;
    }
    return true;
}

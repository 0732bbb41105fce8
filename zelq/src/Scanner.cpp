// Cursor helpers: every command reads the stripped text only through these.

#include "zelq/Zelq.h"
#include "zelq/src/Scanning.h"
#include "zelq/src/Symbols.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace zelq;

// Removes carriage returns, line feeds, spaces and tabs, so they may stand anywhere.
void Zelq::StripText() {
    std::erase_if(m_strText,
                  [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    m_nLength = static_cast<int>(std::min<std::size_t>(m_strText.size(), INT_MAX));
}

// Moves nPos forward to the next `c`, starting at nPos itself; false at the end of the text.
bool Zelq::SeekChar(int& nPos, char c) {
    const int nStart = std::max(nPos, 0);
    const char* begin = m_strText.data();
    const void* found =
        nStart < m_nLength ? std::memchr(begin + nStart, c, m_nLength - nStart) : nullptr;
    const int nFound =
        found ? static_cast<int>(static_cast<const char*>(found) - begin) : m_nLength;
    nPos = std::max(nPos, nFound);
    if (!Spend(1 + (nFound - nStart))) {
        return false;
    }
    if (!found) {
        m_nError = kEndOfText;
        return false;
    }
    return true;
}

// The integer written at nPos, read as the C library reads one: optional sign and digits,
// 0 when there is no number, clamped to the 32-bit range.
int Zelq::ReadInteger(int nPos) const {
    while (nPos < m_nLength && IsBlank(m_strText[nPos])) {
        ++nPos;
    }
    bool bNegative = false;
    if (nPos < m_nLength && (m_strText[nPos] == '+' || m_strText[nPos] == '-')) {
        bNegative = m_strText[nPos++] == '-';
    }
    long long nValue = 0;
    for (; nPos < m_nLength && m_strText[nPos] >= '0' && m_strText[nPos] <= '9'; ++nPos) {
        nValue = std::min(nValue * 10 + (m_strText[nPos] - '0'), 1LL + INT_MAX);
    }
    nValue = bNegative ? -nValue : nValue;
    return static_cast<int>(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

// The expression between positions nFrom and nTo (exclusive), with the current N, I, J, K.
bool Zelq::EvaluateExpression(int nFrom, int nTo, int& nValue) {
    nValue = 0;
    // Each evaluation costs its length plus a fixed part for setting up the evaluator.
    if (!Spend(16 + std::max(nTo - nFrom, 0))) {
        return false;
    }
    if (!m_parser.Evaluate(m_strText.substr(nFrom, std::max(nTo - nFrom, 0)))) {
        m_nError = kEvaluatorError;
        return false;
    }
    nValue = m_parser.result;
    return true;
}

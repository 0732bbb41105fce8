// The loop command: repeats its body over an integer range, with I, J, K as pass values.

#include "zelq/Zelq.h"

// !(from,to,step,body)
bool Zelq::LoopCommand() {
    int nRange[3]; // from, to, step
    if (!SeekChar(m_nPos, '(')) {
        return false;
    }
    for (int& nValue : nRange) {
        const int nFrom = ++m_nPos;
        if (!SeekChar(m_nPos, ',') || !EvaluateExpression(nFrom, m_nPos, nValue)) {
            return false;
        }
    }
    const int nBody = m_nPos + 1;
    if (++m_nLoopDepth > 3) {
        --m_nLoopDepth;
        m_nError = kLoopTooDeep;
        return false;
    }

    const long long nFirst = nRange[0], nLast = nRange[1], nStep = nRange[2];
    bool bRan = false;
    if (nStep == 0) {
        m_nError = kZeroLoopStep;
    }
    // The pass value is counted in 64 bits, so a range that ends at the limits of int stops
    // there instead of wrapping round.
    for (long long nValue = nFirst; nStep != 0 && (nStep > 0 ? nValue <= nLast : nValue >= nLast);
         nValue += nStep) {
        RunLoopPass(static_cast<int>(nValue), nBody);
        bRan = true;
        // Passing the output or work limit ends every loop at once; other failures let the
        // remaining passes run.
        if (m_nError == kOutputTooLong) {
            break;
        }
    }
    *LoopVariable() = 0;
    --m_nLoopDepth;

    if (m_nError != kNoError) {
        return false;
    }
    if (!bRan) {
        m_nPos = nBody - 1;
        return SeekChar(m_nPos, ')');
    }
    if (m_strText[m_nPos] != ')') {
        m_nError = kMissingBracket;
        return false;
    }
    return true;
}

// One pass of the body at nBody, with nValue in the variable of the current depth.
void Zelq::RunLoopPass(int nValue, int nBody) {
    *LoopVariable() = nValue;
    m_nPos = nBody - 1;
    while (ExecuteCommand()) {
    }
}

// I, J or K for the loop running at the current depth (1 to 3).
int* Zelq::LoopVariable() {
    int* const kVariables[] = {&m_parser.I, &m_parser.J, &m_parser.K};
    return kVariables[m_nLoopDepth - 1];
}

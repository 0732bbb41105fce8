// The entry point: strips the text, reads the header, runs the commands, finalises.

#include "zelq/Zelq.h"
#include "zelq/src/Scanning.h"

#include "common/Bells.h"

int Zelq::ProcessZelq(int nStage, bool bWide, int nFlags, bool bRetry) {
    m_strNotation.clear();
    if (!bRetry) {
        m_strSource = m_strText;
    }
    m_strToken.clear();
    StripText();

    m_bWide = bWide || nStage > bells::kMaxSymbolStage;
    m_nResult = 0;
    m_nPos = 0;
    m_nStage = nStage;
    m_bMirror = false;
    // Items left by a run that failed, or ended, before its mirror command belong to another
    // stage or another method; written by this run's mirror command they would corrupt its lead.
    m_mirror.clear();
    m_nFlags = nFlags;
    m_parser.N = nStage;
    m_parser.I = m_parser.J = m_parser.K = 0;
    m_nLoopDepth = 0;
    m_nError = kNoError;
    m_bChangeStart = true;
    m_bAfterDot = false;
    m_nTopPlace = 0;
    m_nStepsLeft = kStepLimit;

    m_nStopPos = 0;

    // Finalisation reuses m_nPos, so where scanning stopped is kept for the caller first: an
    // editor marks it beside the error.
    char c;
    if (!NextChar(c, false)) {
        m_nStopPos = m_nPos;
        return 0;
    }
    if (m_strText[m_nPos] != '@') {
        m_nError = kHeaderMissing;
        m_nStopPos = m_nPos;
        return 0;
    }
    if (!ParseHeader()) {
        m_nStopPos = m_nPos;
        return 0;
    }
    while (ExecuteCommand()) {
    }
    m_nStopPos = m_nPos;
    Finalise();
    return m_nResult;
}

// Command dispatch, comments and the end command.

#include "zelq/Zelq.h"
#include "zelq/src/Scanning.h"

namespace {

struct Command {
    char character;      // the command character
    bool (Zelq::*run)(); // its handler; false ends the running command sequence
};

} // namespace

// Runs one command; false ends the sequence that called it (command phase, loop pass, block).
bool Zelq::ExecuteCommand() {
    static constexpr Command kCommands[] = {
        {'!', &Zelq::LoopCommand},   {'%', &Zelq::SwitchCommand}, {'\'', &Zelq::EmitCommand},
        {')', &Zelq::CloseSequence}, {'.', &Zelq::EndCommand},    {';', &Zelq::EndCommand},
        {'/', &Zelq::MirrorCommand}, {'\\', &Zelq::MirrorBlock},  {'{', &Zelq::SkipComment},
    };
    char c;
    if (!NextChar(c, true)) {
        return false;
    }
    for (const Command& command : kCommands) {
        if (command.character == c) {
            return (this->*command.run)();
        }
    }
    m_nError = kUnknownCommand;
    return false;
}

// ) — ends a loop body or mirror block; at the outer level it ends the command phase.
bool Zelq::CloseSequence() {
    return false;
}

// . or ; — the method is complete.
bool Zelq::EndCommand() {
    m_nResult = 1;
    return false;
}

// { comment, with nested { } }
bool Zelq::SkipComment() {
    // Every character costs a step, as it would read one at a time; the text between braces is
    // passed over in one go and paid for at once.
    const char* text = m_strText.data();
    int nDepth = 1;
    while (nDepth > 0) {
        int nNext = m_nPos + 1;
        while (nNext < m_nLength && text[nNext] != '{' && text[nNext] != '}') {
            ++nNext;
        }
        // Steps up to and including the brace, or the end of the text.
        const int nSteps = nNext - m_nPos;
        if (m_nStepsLeft < nSteps) {
            // The budget runs out on the way, where the character-at-a-time reading stops.
            m_nPos += m_nStepsLeft;
            m_nStepsLeft = 0;
            m_nError = kOutputTooLong;
            return false;
        }
        m_nStepsLeft -= nSteps;
        m_nPos = nNext;
        if (m_nPos >= m_nLength) {
            m_nError = kEndOfText;
            return false;
        }
        nDepth += text[m_nPos] == '{' ? 1 : -1;
    }
    return true;
}

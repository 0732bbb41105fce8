// Command dispatch, comments and the end command.

#include "zelq/Zelq.h"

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
    int nDepth = 1;
    while (nDepth > 0) {
        if (!Spend(1)) {
            return false;
        }
        if (++m_nPos >= m_nLength) {
            m_nError = kEndOfText;
            return false;
        }
        const char c = m_strText[m_nPos];
        nDepth += c == '{' ? 1 : c == '}' ? -1 : 0;
    }
    return true;
}

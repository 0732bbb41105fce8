// The Emit command and the output operations that write raw place notation.

#include "zelq/Zelq.h"
#include "zelq/src/Output.h"
#include "zelq/src/Scanning.h"
#include "zelq/src/Symbols.h"

#include <string>

using namespace zelq;

namespace {

// The cross character that the flags ask for; the undefined value 3 writes "x" like 1.
char CrossCharacter(int nFlags) {
    const int nStyle = nFlags & 3;
    return nStyle == 3 ? 'x' : CrossSymbols[nStyle];
}

std::string Braced(const std::string& text) {
    return "{" + text + "}";
}

} // namespace

// Called for every character of an Emit text, so inline.
inline void Zelq::AddTokenChar(char c) {
    if (!IsBellSymbol(c)) {
        m_strToken += c;
    } else if (m_bWide) {
        m_strToken += Braced(std::string(1, c));
    } else {
        m_strToken += BellSymbols[BellNumber(c) - 1];
    }
}

// 'symbols, crosses, dots, [expression] or {expression}'
bool Zelq::EmitCommand() {
    m_strToken.clear();
    for (;;) {
        char c;
        if (!NextChar(c, true)) {
            return false;
        }
        if (c == '\'') {
            break;
        }
        if (c == '[' || c == '{') {
            if (!EmitExpression(c == '[' ? ']' : '}')) {
                return false;
            }
            continue;
        }
        if (IsCrossSymbol(c)) {
            c = CrossCharacter(m_nFlags);
        }
        if (IsBellSymbol(c) || IsCrossSymbol(c) || c == '.') {
            AddTokenChar(c);
        }
    }
    return FlushToken();
}

// [expression] inside an Emit text, m_nPos on the opening bracket. A place below 1 has no bell
// and no meaning to the notation's reader, so it fails like an expression that cannot be
// evaluated.
bool Zelq::EmitExpression(char close) {
    const int nFrom = m_nPos + 1;
    if (!SeekChar(m_nPos, close)) {
        return false;
    }
    int nPlace;
    if (!EvaluateExpression(nFrom, m_nPos, nPlace)) {
        return false;
    }
    if (nPlace < 1) {
        m_nError = kEvaluatorError;
        return false;
    }
    if (!m_bWide && nPlace <= kBellCount) {
        m_strToken += BellSymbols[nPlace - 1];
    } else {
        m_strToken += Braced(std::to_string(nPlace));
    }
    return true;
}

// Turns the token buffer into items: dots, crosses, runs of places and brace groups.
bool Zelq::FlushToken() {
    const std::string& token = m_strToken;
    const int nSize = static_cast<int>(token.size());
    for (int i = 0; i < nSize; ++i) {
        const char c = token[i];
        if (c == '.') {
            // A dot straight after a dot, even one from an earlier Emit command, is dropped.
            if (!m_bAfterDot) {
                AppendChar('.');
                m_bAfterDot = true;
                if (!RecordItem(".")) {
                    return false;
                }
            }
            continue;
        }
        m_bAfterDot = false;
        std::string item;
        if (IsBlank(c)) {
            continue;
        } else if (IsCrossSymbol(c)) {
            AppendChar(c);
            item = std::string(1, c);
        } else if (c == '{') {
            // One item of every brace group that follows directly: "{1}{16}".
            int nEnd = i;
            while (nEnd < nSize && token[nEnd] == '{') {
                int nClose = nEnd + 1;
                while (nClose < nSize && IsBellSymbol(token[nClose])) {
                    ++nClose;
                }
                nEnd = nClose < nSize ? nClose + 1 : nSize;
            }
            item = token.substr(i, nEnd - i);
            AppendItem(item);
            i = nEnd - 1;
        } else if (IsBellSymbol(c)) {
            // Bell 1 is implied by the notation unless the flags ask for it to be written.
            const bool bKeepFirst = (m_nFlags & 16) != 0;
            for (; i < nSize && IsBellSymbol(token[i]); ++i) {
                if (bKeepFirst || BellNumber(token[i]) != 1) {
                    item += token[i];
                }
            }
            --i;
            if (m_bWide) {
                item = Braced(item);
            }
            AppendItem(item);
        } else {
            continue;
        }
        if (!RecordItem(item)) {
            return false;
        }
    }
    return WithinOutputLimit();
}

// Inside a mirror block the item is kept for the mirror command.
bool Zelq::RecordItem(const std::string& item) {
    if (!m_bMirror) {
        return true;
    }
    if (m_mirror.size() >= static_cast<std::size_t>(kMirrorLimit)) {
        m_nError = kOutputTooLong;
        return false;
    }
    m_mirror.push_back(item);
    return true;
}

// A runaway method (loops over huge ranges) stops here instead of filling the memory.
bool Zelq::WithinOutputLimit() {
    if (m_strNotation.size() > static_cast<std::size_t>(kOutputLimit)) {
        m_nError = kOutputTooLong;
        return false;
    }
    return true;
}

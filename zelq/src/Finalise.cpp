// Finalisation: rewrites the raw notation with the external places the flags ask for.

#include "zelq/Zelq.h"
#include "zelq/src/Output.h"
#include "zelq/src/Symbols.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

using namespace zelq;

namespace {

bool IsSeparator(char c) {
    return c == '&' || c == '+' || c == '.' || IsBlank(c) || IsCrossSymbol(c);
}

// The decimal number after a '{', clamped to the 32-bit range.
int BracedNumber(const std::string& text, std::size_t at) {
    const long long n = std::strtoll(text.c_str() + at, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

} // namespace

// The place of the symbol or brace group at i; adds the implied place 1 before a change that
// starts at an even place when the flags ask for it. Called for every place, so inline.
inline int Zelq::PlaceNumber(char c, int i) {
    const bool bBrace = c == '{';
    const int n = bBrace ? BracedNumber(m_strToken, i + 1) : BellNumber(c);
    if ((m_nFlags & 16) && m_bChangeStart && n > 1 && n % 2 == 0) {
        if (bBrace) {
            m_strNotation += "{1}";
        } else {
            m_strNotation += '1';
        }
    }
    m_bChangeStart = false;
    return n;
}

// Adds the stage after a change that leaves an odd number of bells above it (flag 32), or
// drops a last place equal to the stage when the external places are left implied.
inline void Zelq::EndOfChange() {
    if (m_nFlags & 32) {
        if (m_nTopPlace > 0 && m_nStage > m_nTopPlace && (m_nStage - m_nTopPlace) % 2 == 1) {
            AppendItem(PlaceText(m_nStage));
            m_nTopPlace = 0;
        }
    } else if (m_nStage == m_nTopPlace && !m_strNotation.empty()) {
        if (m_bWide) {
            const auto nBrace = m_strNotation.rfind('{');
            m_strNotation.erase(nBrace == std::string::npos ? 0 : nBrace);
        } else {
            m_strNotation.pop_back();
        }
    }
}

bool Zelq::Finalise() {
    m_strToken = m_strNotation;
    m_strNotation.clear();
    m_nPos = 0;
    m_bChangeStart = true;
    const std::string& raw = m_strToken;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (IsSeparator(c)) {
            if (!m_bChangeStart) {
                EndOfChange();
            }
            m_bChangeStart = true;
            m_nTopPlace = 0;
            AppendChar(c);
        } else if (c == '{') {
            // Narrow text writes braces only for places above 33, which keep their braces:
            // as bare digits they would read as several places.
            m_nTopPlace = PlaceNumber(c, static_cast<int>(i));
            AppendItem(PlaceText(m_nTopPlace));
            const auto nClose = raw.find('}', i);
            i = nClose == std::string::npos ? raw.size() : nClose;
        } else if (IsBellSymbol(c)) {
            m_nTopPlace = PlaceNumber(c, static_cast<int>(i));
            AppendChar(c);
        }
    }
    EndOfChange();
    return true;
}

// "{n}" in wide mode or above 33, else the bell symbol.
std::string Zelq::PlaceText(int n) const {
    if (m_bWide || n > kBellCount || n < 1) {
        return "{" + std::to_string(n) + "}";
    }
    return std::string(1, BellSymbols[n - 1]);
}

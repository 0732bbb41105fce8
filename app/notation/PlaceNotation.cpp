#include "notation/PlaceNotation.h"

#include "common/Bells.h"

#include "shell/config/SettingText.h"

CPlaceNotation::CPlaceNotation() : m_strBells(bells::kSymbols) {}

void CPlaceNotation::Append(std::initializer_list<int> values) {
    m_changes.insert(m_changes.end(), values);
    m_nEntries += static_cast<int>(values.size());
}

void CPlaceNotation::Clear() {
    m_changes.clear();
    m_nEntries = 0;
}

bool CPlaceNotation::Parse() {
    Clear();
    const std::string& text = m_zelq.m_strNotation;
    bool changeOpen = false; // a place was appended since the last end of change
    auto closeChange = [&] {
        if (changeOpen) {
            Append({kEndOfChange});
            changeOpen = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            // "{" number "}": the number as atoi reads it, the rest of the group skipped.
            Append({TextToInt(text.c_str() + i + 1)});
            std::size_t close = text.find('}', i + 1);
            if (close == std::string::npos) {
                Append({kEndOfList}); // never walk a list without its end
                return false;
            }
            i = close;
            changeOpen = true;
        } else if (c == '.') {
            closeChange();
        } else if (c == 'x') {
            closeChange();
            Append({kCross, kEndOfChange});
        } else if (std::size_t bell = m_strBells.find(c); bell != std::string::npos) {
            Append({static_cast<int>(bell) + 1});
            changeOpen = true;
        }
        // Anything else (blanks, lower case, "-", "X") neither appends nor ends a change.
    }
    if (!text.empty() && text.back() == '}') {
        Append({kEndOfChange});
    }
    Append({kEndOfList});
    return true;
}

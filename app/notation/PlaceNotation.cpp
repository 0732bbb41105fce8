#include "notation/PlaceNotation.h"

#include "common/Bells.h"

#include "shell/config/SettingText.h"

#include <array>
#include <cstddef>

CPlaceNotation::CPlaceNotation() : m_strBells(bells::kSymbols) {}

void CPlaceNotation::Append(std::initializer_list<int> values) {
    m_changes.insert(m_changes.end(), values);
    m_nEntries += static_cast<int>(values.size());
}

void CPlaceNotation::Clear() {
    m_changes.clear();
    m_nEntries = 0;
}

namespace {

// Bell number of every byte for the standard upper-case symbols, 0 for the rest: the list is
// read a character at a time, and a search of the symbols for each would cost most of Parse.
constexpr std::array<unsigned char, 256> kStandardBells = [] {
    std::array<unsigned char, 256> numbers{};
    for (std::size_t k = 0; k < bells::kSymbols.size(); ++k)
        numbers[static_cast<unsigned char>(bells::kSymbols[k])] = static_cast<unsigned char>(k + 1);
    return numbers;
}();

} // namespace

bool CPlaceNotation::Parse() {
    Clear();
    const std::string& text = m_zelq.m_strNotation;
    std::vector<int>& list = m_changes;
    list.reserve(3 * text.size() + 1); // at most three values a character ("1x"), and the end
    // Symbols changed by a caller are searched as they stand.
    const bool standard = m_strBells == bells::kSymbols;
    const auto bellOf = [&](char c) -> std::size_t {
        if (standard)
            return kStandardBells[static_cast<unsigned char>(c)];
        const std::size_t found = m_strBells.find(c);
        return found == std::string::npos ? 0 : found + 1;
    };
    bool changeOpen = false; // a place was appended since the last end of change
    auto closeChange = [&] {
        if (changeOpen) {
            list.push_back(kEndOfChange);
            changeOpen = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            // "{" number "}": the number as atoi reads it, the rest of the group skipped.
            list.push_back(TextToInt(text.c_str() + i + 1));
            std::size_t close = text.find('}', i + 1);
            if (close == std::string::npos) {
                list.push_back(kEndOfList); // never walk a list without its end
                m_nEntries = static_cast<int>(list.size());
                return false;
            }
            i = close;
            changeOpen = true;
        } else if (c == '.') {
            closeChange();
        } else if (c == 'x') {
            closeChange();
            list.push_back(kCross);
            list.push_back(kEndOfChange);
        } else if (const std::size_t bell = bellOf(c); bell != 0) {
            list.push_back(static_cast<int>(bell));
            changeOpen = true;
        }
        // Anything else (blanks, lower case, "-", "X") neither appends nor ends a change.
    }
    if (!text.empty() && text.back() == '}') {
        list.push_back(kEndOfChange);
    }
    list.push_back(kEndOfList);
    m_nEntries = static_cast<int>(list.size());
    return true;
}

#pragma once

// Writing to the raw notation, a character or an item at a time: inline, so that Emit,
// mirroring and finalisation do not pay a call for each. Every source that calls them includes
// this header.

#include "zelq/Zelq.h"

#include <string>

// An empty item is a run of places that held only bell 1, which is written as "1".
inline void Zelq::AppendItem(const std::string& item) {
    if (item.empty()) {
        m_strNotation += '1';
    } else {
        m_strNotation += item;
    }
}

inline void Zelq::AppendChar(char c) {
    m_strNotation += c;
}

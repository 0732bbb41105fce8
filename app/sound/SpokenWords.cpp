/*
 * Keeps the synthesised words and their sample rate, and finds one by its exact text with a linear
 * search that returns a pointer into the owned vector.
 */
#include "sound/SpokenWords.h"

#include <algorithm>

namespace sound {

CSpokenWords::CSpokenWords(int sampleRate, std::vector<SpokenWord> words)
    : m_nSampleRate(sampleRate), m_words(std::move(words)) {}

const SpokenWord* CSpokenWords::Find(std::string_view text) const {
    // The first match wins, so a later word with the same text is never found.
    const auto found = std::find_if(m_words.begin(), m_words.end(),
                                    [text](const SpokenWord& word) { return word.text == text; });
    return found == m_words.end() ? nullptr : &*found;
}

} // namespace sound

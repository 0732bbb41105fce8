#pragma once

// Words ready to be spoken: each a text and its sound, mono samples at the mixer's rate, its
// loudest sample at full scale (the mixer sets the level). Made once by a voice (Speech.h),
// then only read, so the live player's thread and the caller's may share them.
//
//   CSpokenWords words(44100, {{"Bob", samples}});
//   words.Find("Bob")->samples.size() → samples of "Bob"

#include <string>
#include <string_view>
#include <vector>

namespace sound {

struct SpokenWord {
    std::string text;           // as a caller names it: "Bob", "That's all"
    std::vector<float> samples; // the spoken word, peak 1
};

class CSpokenWords {
public:
    CSpokenWords() = default;
    CSpokenWords(int sampleRate, std::vector<SpokenWord> words);

    int SampleRate() const { return m_nSampleRate; }
    bool Empty() const { return m_words.empty(); }
    // The word whose text is `text` exactly, or nullptr.
    const SpokenWord* Find(std::string_view text) const;

private:
    int m_nSampleRate = 0;
    std::vector<SpokenWord> m_words;
};

} // namespace sound

#pragma once

// Strikes rows of bells on their schedule, to the sample, and mixes the ringing bells into
// blocks of samples. Rows are handed in ahead of their time; Render strikes each blow at the
// exact sample StrikeTiming gives it, splitting the block there. Everything it uses is made
// with the mixer, so Render never allocates and may run on an audio thread.
//
//   CBellMixer mixer;
//   mixer.Restart(MakeStrikeTiming(180, 1, 6));
//   mixer.PushRow(rounds, 6);        // row 0
//   mixer.Render(block, 512);        // mono samples, within ±CPeakLimiter::kCeiling
//
// Row 0 is the rounds before the first change. The mixer rings it the pulls of rounds before
// it too (rows kFirstRow to -1, as StrikeTiming places them), so row 1, the first change
// pushed, is struck at handstroke.
//
// A row that has not come by the time its first blow is due is struck as soon as it comes,
// late; the rows after it keep their own times.
//
// A voice speaks words over the bells, in the same mix and before the same limiter, each from
// the first blow of the row it is said at, so it keeps time with the bells:
//
//   mixer.SetWords(voice.words);     // once: words made by PrepareVoice (Speech.h)
//   mixer.Say("Bob", 117);           // "Bob" from the first blow of row 117
//
// A mix in which nothing is said is exactly the bells' alone.

#include "sound/BellVoice.h"
#include "sound/PeakLimiter.h"
#include "sound/StrikeTiming.h"

#include "sound/SpokenWords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sound {

class CBellMixer {
public:
    static constexpr int kRowCapacity = 256;    // rows handed in but not yet struck, at most
    static constexpr int kVoices = 96;          // bells sounding at once; the oldest gives way
    static constexpr float kStrikeGain = 0.35f; // a lone strike's peak at full volume
    static constexpr int kWordCapacity = 128;   // words said but not yet begun: kRowCapacity / 2
    static constexpr int kWordsAtOnce = 4;      // words heard together; the oldest gives way
    static constexpr float kWordGain = 0.5f;    // a word's peak at full volume

    // Back to the start: no rows, sample 0, every bell silenced, the new timing.
    void Restart(const StrikeTiming& timing);

    // Row `RowsPushed()` in position order: `count` bells numbered from 0 (the treble); row 0
    // is rounds. Bells past the 33rd are not struck. False, and nothing kept, when kRowCapacity
    // rows wait.
    bool PushRow(const int* bells, int count);

    // The next `frames` samples, written (not added) to `out`: the ringing bells mixed and
    // kept below full scale by the limiter, however many sound at once.
    void Render(float* out, int frames);

    // On to sample `position` without sounding, as if rendered while nobody listened: the
    // blows before it are passed over, and the bells ringing fall silent. Cheap, so the live
    // player can keep the mixer on its silent clock while there is no sound server.
    void SkipTo(std::int64_t position);

    void SetVolume(double volume); // 0 … 1 of the strike gain; out of range is clamped

    // The words Say may speak; nullptr: none. The words waiting or being spoken stop.
    void SetWords(std::shared_ptr<const CSpokenWords> words);
    // Speaks `word` from the first blow of row `row` (numbered as PushRow counts, from Restart),
    // whenever that blow is struck, late or not; the row need not be pushed yet. False, and
    // nothing kept, when `word` is not among the words, that blow has been struck already or
    // kWordCapacity words wait. Never allocates.
    bool Say(std::string_view word, std::int64_t row);
    // Speaks `word` from sample `sample`, apart from the rows (a practice's calls, whose rows
    // are not pushed); one that has passed starts with the next sample rendered. False, and
    // nothing kept, when `word` is not among the words. As many at once as kWordsAtOnce: the
    // oldest gives way.
    bool SayAt(std::string_view word, std::int64_t sample);
    int Speaking() const { return m_nSpeaking; } // words being heard now
    // Strikes `bell` at `sample`, or as soon as Render comes to it when that has passed, apart
    // from the rows: a practice's bells, struck by a key or held for the ringer. False, and
    // nothing kept, when kLooseCapacity wait.
    static constexpr int kLooseCapacity = 64;
    bool StrikeAt(int bell, std::int64_t sample);

    const StrikeTiming& Timing() const { return m_timing; }
    std::int64_t Position() const { return m_nPosition; }     // samples rendered since Restart
    std::int64_t RowsPushed() const { return m_nRowsPushed; } // since Restart
    std::int64_t BlowsStruck() const { return m_nBlows; }     // since Restart
    int Sounding() const;                                     // voices still ringing

private:
    struct Row {
        std::array<std::uint8_t, 33> bells{}; // struck bells in order
        int count = 0;                        // how many
    };

    struct Waiting {
        const SpokenWord* word = nullptr;
        std::int64_t row = 0; // spoken from this row's first blow
    };
    struct Spoken {
        const SpokenWord* word = nullptr;
        std::int64_t from = 0; // the mixer's sample of its first
    };

    const Row& Kept(std::int64_t row) const; // what row `row` strikes, from row 0 back
    std::int64_t NextStrike() const; // sample of the next blow, or -1 while its row is missing
    void Strike(std::int64_t now);   // the next blow, at sample `now`
    void Sound(int bell);            // `bell` struck now
    int EarliestLoose() const;       // the loose strike due first, or -1
    void MixVoices(float* out, int frames);
    void BeginWords(std::int64_t row, std::int64_t now);       // those said at `row`, from `now`
    void BeginWord(const SpokenWord* word, std::int64_t from); // heard from sample `from`
    void MixWords(float* out, int frames);                     // the block from m_nPosition
    bool Struck(std::int64_t row) const; // the first blow of `row` has been struck

    StrikeTiming m_timing;                // when the blows fall
    std::array<Row, kRowCapacity> m_rows; // row r at r % kRowCapacity
    std::array<CBellVoice, kVoices> m_voices;
    CPeakLimiter m_limiter;         // the mix's level, held below full scale
    std::int64_t m_nRowsPushed = 0; // rows handed in since Restart
    std::int64_t m_nNextRow = 0;    // the row of the next blow
    int m_nNextPlace = 0;           // its place in that row
    std::int64_t m_nPosition = 0;   // samples rendered
    std::int64_t m_nBlows = 0;      // blows struck
    int m_nNextVoice = 0;           // the voice the next strike takes (round robin: the oldest)
    float m_gain = kStrikeGain;     // per strike, volume applied
    std::shared_ptr<const CSpokenWords> m_words;  // what Say may speak
    std::array<Waiting, kWordCapacity> m_waiting; // said, their rows not yet struck
    int m_nWaiting = 0;
    std::array<Spoken, kWordsAtOnce> m_spoken; // being heard, oldest first
    int m_nSpeaking = 0;
    float m_wordGain = kWordGain; // volume applied
    struct Loose {
        std::int64_t sample = 0;
        int bell = 0;
    };
    std::array<Loose, kLooseCapacity> m_loose{}; // strikes apart from the rows, in any order
    int m_nLoose = 0;
};

} // namespace sound

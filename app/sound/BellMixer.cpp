/*
 * Runs the strike schedule and the mix on one sample clock, m_nPosition. PushRow fills a ring of
 * kRowCapacity rows by row number. Render walks a block, striking each row blow when NextStrike's
 * sample comes and each loose strike at its sample, and mixes the sounding voices in the spans
 * between, so every strike starts on its exact sample. Words waiting on a row begin at that row's
 * first blow and are added over the whole block after the bells, before the limiter. SkipTo moves
 * the same counters on without sounding; Restart resets them.
 */
#include "sound/BellMixer.h"

#include "sound/BellTuning.h"

#include <algorithm>

namespace sound {

void CBellMixer::Restart(const StrikeTiming& timing) {
    m_timing = timing;
    m_nRowsPushed = 0;
    m_nNextRow = kFirstRow; // the pulls of rounds before row 0, struck as row 0 is
    m_nNextPlace = 0;
    m_nPosition = 0;
    m_nBlows = 0;
    m_nLoose = 0;
    for (CBellVoice& voice : m_voices)
        voice.Silence();
    // The limiter starts over at the new timing's sample rate.
    m_limiter.Reset(timing.sampleRate);
    m_nWaiting = 0;
    m_nSpeaking = 0;
}

bool CBellMixer::PushRow(const int* bells, int count) {
    // Row 0's place is kept while the rounds before it, rung as it is, are still to come.
    if (m_nRowsPushed - std::max<std::int64_t>(m_nNextRow, 0) >= kRowCapacity)
        return false;
    Row& row = m_rows[static_cast<std::size_t>(m_nRowsPushed % kRowCapacity)];
    row.count = 0;
    // Out-of-range bells are dropped rather than counted: {0, 40, 2} keeps {0, 2}, count 2.
    for (int i = 0; i < count && row.count < kMostStruckBells; ++i)
        if (bells[i] >= 0 && bells[i] < kMostStruckBells)
            row.bells[static_cast<std::size_t>(row.count++)] = static_cast<std::uint8_t>(bells[i]);
    ++m_nRowsPushed;
    return true;
}

void CBellMixer::SetVolume(double volume) {
    // E.g. volume 0.5 gives a strike gain of 0.175 and a word gain of 0.25.
    m_gain = kStrikeGain * static_cast<float>(std::clamp(volume, 0.0, 1.0));
    m_wordGain = kWordGain * static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

void CBellMixer::SetWords(std::shared_ptr<const CSpokenWords> words) {
    m_nWaiting = 0;
    m_nSpeaking = 0;
    m_words = std::move(words);
}

bool CBellMixer::Struck(std::int64_t row) const {
    // A row counts as struck once its first place has been, even mid-row.
    return row < m_nNextRow || (row == m_nNextRow && m_nNextPlace > 0);
}

bool CBellMixer::Say(std::string_view word, std::int64_t row) {
    const SpokenWord* spoken = m_words ? m_words->Find(word) : nullptr;
    // A word for a row already begun is refused, as BeginWords only runs at a row's first place.
    if (spoken == nullptr || spoken->samples.empty() || Struck(row) || m_nWaiting >= kWordCapacity)
        return false;
    m_waiting[static_cast<std::size_t>(m_nWaiting++)] = {spoken, row};
    return true;
}

bool CBellMixer::SayAt(std::string_view word, std::int64_t sample) {
    const SpokenWord* spoken = m_words ? m_words->Find(word) : nullptr;
    if (spoken == nullptr || spoken->samples.empty())
        return false;
    BeginWord(spoken, std::max(sample, m_nPosition)); // never with its start already gone
    return true;
}

void CBellMixer::BeginWord(const SpokenWord* word, std::int64_t from) {
    // m_spoken is kept oldest first, so shifting left drops index 0.
    if (m_nSpeaking == kWordsAtOnce) { // the oldest gives way
        std::move(m_spoken.begin() + 1, m_spoken.end(), m_spoken.begin());
        --m_nSpeaking;
    }
    m_spoken[static_cast<std::size_t>(m_nSpeaking++)] = {word, from};
}

void CBellMixer::BeginWords(std::int64_t row, std::int64_t now) {
    int kept = 0;
    // Compacts in place, keeping the order of the words for other rows.
    for (int i = 0; i < m_nWaiting; ++i) {
        const Waiting& waiting = m_waiting[static_cast<std::size_t>(i)];
        if (waiting.row != row)
            m_waiting[static_cast<std::size_t>(kept++)] = waiting;
        else
            BeginWord(waiting.word, now);
    }
    m_nWaiting = kept;
}

void CBellMixer::MixWords(float* out, int frames) {
    int kept = 0;
    for (int i = 0; i < m_nSpeaking; ++i) {
        const Spoken& spoken = m_spoken[static_cast<std::size_t>(i)];
        const std::vector<float>& samples = spoken.word->samples;
        const auto length = static_cast<std::int64_t>(samples.size());
        // Clips the word to this block. E.g. position 1000, frames 512, from 900, length 300: t
        // runs 1000 to 1199 into out[0..199], and since 1200 ≤ 1512 the word is not kept.
        const std::int64_t first = std::max<std::int64_t>(spoken.from, m_nPosition);
        const std::int64_t end = std::min<std::int64_t>(spoken.from + length, m_nPosition + frames);
        for (std::int64_t t = first; t < end; ++t)
            out[t - m_nPosition] += m_wordGain * samples[static_cast<std::size_t>(t - spoken.from)];
        if (spoken.from + length > m_nPosition + frames)
            m_spoken[static_cast<std::size_t>(kept++)] = spoken; // more to come
    }
    m_nSpeaking = kept;
}

int CBellMixer::Sounding() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](const CBellVoice& v) { return v.IsSounding(); }));
}

std::int64_t CBellMixer::NextStrike() const {
    // -1 while the next row's slot is not pushed; negative rows need row 0.
    if (std::max<std::int64_t>(m_nNextRow, 0) >= m_nRowsPushed)
        return -1;
    return StrikeSample(m_timing, m_nNextRow, m_nNextPlace);
}

void CBellMixer::Sound(int bell) {
    // Voices are taken in turn, so a strike cuts off the voice struck kVoices strikes ago.
    m_voices[static_cast<std::size_t>(m_nNextVoice)].Strike(NominalHz(bell), m_timing.sampleRate,
                                                            m_gain);
    m_nNextVoice = (m_nNextVoice + 1) % kVoices;
    ++m_nBlows;
}

bool CBellMixer::StrikeAt(int bell, std::int64_t sample) {
    if (m_nLoose >= kLooseCapacity || bell < 0 || bell >= kMostStruckBells)
        return false;
    m_loose[static_cast<std::size_t>(m_nLoose++)] = Loose{sample, bell};
    return true;
}

int CBellMixer::EarliestLoose() const {
    // Loose strikes are unsorted, so a scan finds the earliest; ties keep the lower index.
    int first = -1;
    for (int k = 0; k < m_nLoose; ++k)
        if (first < 0 || m_loose[static_cast<std::size_t>(k)].sample <
                             m_loose[static_cast<std::size_t>(first)].sample)
            first = k;
    return first;
}

const CBellMixer::Row& CBellMixer::Kept(std::int64_t row) const {
    // Rows before row 0 are the rounds leading up to it, rung as row 0 is.
    return m_rows[static_cast<std::size_t>(std::max<std::int64_t>(row, 0) % kRowCapacity)];
}

void CBellMixer::Strike(std::int64_t now) {
    // Words start only at a row's first place, at `now`, which is later than scheduled when the
    // row came late.
    if (m_nNextPlace == 0 && m_nWaiting > 0)
        BeginWords(m_nNextRow, now);
    const Row& row = Kept(m_nNextRow);
    // Places past the row's bells are silent but still advance, keeping the stage's time.
    if (m_nNextPlace < row.count)
        Sound(row.bells[static_cast<std::size_t>(m_nNextPlace)]);
    // Rows of fewer bells than the stage (never from a whole method) still keep the stage's time.
    if (++m_nNextPlace >= m_timing.stage) {
        m_nNextPlace = 0;
        ++m_nNextRow;
    }
}

void CBellMixer::SkipTo(std::int64_t position) {
    if (position <= m_nPosition)
        return;
    // Places are passed over without sounding until a blow is due at or after `position`, or the
    // next row is missing.
    for (std::int64_t strike = NextStrike(); strike >= 0 && strike < position;
         strike = NextStrike()) {
        if (++m_nNextPlace >= m_timing.stage) {
            m_nNextPlace = 0;
            ++m_nNextRow;
        }
    }
    int kept = 0; // loose strikes passed over go too
    for (int k = 0; k < m_nLoose; ++k)
        if (m_loose[static_cast<std::size_t>(k)].sample >= position)
            m_loose[static_cast<std::size_t>(kept++)] = m_loose[static_cast<std::size_t>(k)];
    m_nLoose = kept;
    for (CBellVoice& voice : m_voices)
        voice.Silence();
    m_limiter.Reset(m_timing.sampleRate); // silence again: the next strike starts at unity
    m_nPosition = position;
    // Words of the rows passed over are not said late; the words being said stop with the bells.
    const auto passed =
        std::remove_if(m_waiting.begin(), m_waiting.begin() + m_nWaiting,
                       [this](const Waiting& waiting) { return Struck(waiting.row); });
    m_nWaiting = static_cast<int>(passed - m_waiting.begin());
    m_nSpeaking = 0;
}

void CBellMixer::MixVoices(float* out, int frames) {
    for (CBellVoice& voice : m_voices)
        if (voice.IsSounding())
            voice.MixInto(out, frames);
}

void CBellMixer::Render(float* out, int frames) {
    // Negative `frames` writes nothing and leaves the position where it is.
    std::fill(out, out + std::max(frames, 0), 0.0f);
    int done = 0;
    while (done < frames) {
        const std::int64_t strike = NextStrike();
        const std::int64_t now = m_nPosition + done;
        if (strike >= 0 && strike <= now) {
            Strike(now); // due now, or late because its row came late
            continue;
        }
        const int loose = EarliestLoose();
        if (loose >= 0 && m_loose[static_cast<std::size_t>(loose)].sample <= now) {
            Sound(m_loose[static_cast<std::size_t>(loose)].bell);
            // Removed by moving the last into its slot; order does not matter since EarliestLoose
            // scans.
            m_loose[static_cast<std::size_t>(loose)] =
                m_loose[static_cast<std::size_t>(--m_nLoose)];
            continue;
        }
        // Mixes only up to the next event: the next row blow, the earliest loose strike or the
        // block's end.
        std::int64_t until =
            strike < 0 ? m_nPosition + frames : std::min(strike, m_nPosition + frames);
        if (loose >= 0)
            until = std::min(until, m_loose[static_cast<std::size_t>(loose)].sample);
        // Both events lie after `now` here, so the span is at least 1 and the loop advances.
        const int span = static_cast<int>(until - now);
        MixVoices(out + done, span);
        done += span;
    }
    // Words are placed from m_nPosition, the block's start, so they are mixed once over the whole
    // block.
    if (m_nSpeaking > 0)
        MixWords(out, frames);
    // The limiter acts on bells and words together.
    m_limiter.Process(out, std::max(frames, 0));
    // Advanced last, as MixWords and the span arithmetic read m_nPosition as the block's first
    // sample.
    m_nPosition += std::max(frames, 0);
}

} // namespace sound

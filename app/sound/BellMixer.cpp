#include "sound/BellMixer.h"

#include "sound/BellTuning.h"

#include <algorithm>

namespace sound {

void CBellMixer::Restart(const StrikeTiming& timing) {
    m_timing = timing;
    m_nRowsPushed = 0;
    m_nNextRow = 0;
    m_nNextPlace = 0;
    m_nPosition = 0;
    m_nBlows = 0;
    m_nLoose = 0;
    for (CBellVoice& voice : m_voices)
        voice.Silence();
    m_limiter.Reset(timing.sampleRate);
}

bool CBellMixer::PushRow(const int* bells, int count) {
    if (m_nRowsPushed - m_nNextRow >= kRowCapacity)
        return false;
    Row& row = m_rows[static_cast<std::size_t>(m_nRowsPushed % kRowCapacity)];
    row.count = 0;
    for (int i = 0; i < count && row.count < kMostStruckBells; ++i)
        if (bells[i] >= 0 && bells[i] < kMostStruckBells)
            row.bells[static_cast<std::size_t>(row.count++)] = static_cast<std::uint8_t>(bells[i]);
    ++m_nRowsPushed;
    return true;
}

void CBellMixer::SetVolume(double volume) {
    m_gain = kStrikeGain * static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

int CBellMixer::Sounding() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](const CBellVoice& v) { return v.IsSounding(); }));
}

std::int64_t CBellMixer::NextStrike() const {
    if (m_nNextRow >= m_nRowsPushed)
        return -1;
    return StrikeSample(m_timing, m_nNextRow, m_nNextPlace);
}

void CBellMixer::Sound(int bell) {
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
    int first = -1;
    for (int k = 0; k < m_nLoose; ++k)
        if (first < 0 || m_loose[static_cast<std::size_t>(k)].sample <
                             m_loose[static_cast<std::size_t>(first)].sample)
            first = k;
    return first;
}

void CBellMixer::Strike() {
    const Row& row = m_rows[static_cast<std::size_t>(m_nNextRow % kRowCapacity)];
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
}

void CBellMixer::MixVoices(float* out, int frames) {
    for (CBellVoice& voice : m_voices)
        if (voice.IsSounding())
            voice.MixInto(out, frames);
}

void CBellMixer::Render(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    int done = 0;
    while (done < frames) {
        const std::int64_t strike = NextStrike();
        const std::int64_t now = m_nPosition + done;
        if (strike >= 0 && strike <= now) {
            Strike(); // due now, or late because its row came late
            continue;
        }
        const int loose = EarliestLoose();
        if (loose >= 0 && m_loose[static_cast<std::size_t>(loose)].sample <= now) {
            Sound(m_loose[static_cast<std::size_t>(loose)].bell);
            m_loose[static_cast<std::size_t>(loose)] =
                m_loose[static_cast<std::size_t>(--m_nLoose)];
            continue;
        }
        std::int64_t until =
            strike < 0 ? m_nPosition + frames : std::min(strike, m_nPosition + frames);
        if (loose >= 0)
            until = std::min(until, m_loose[static_cast<std::size_t>(loose)].sample);
        const int span = static_cast<int>(until - now);
        MixVoices(out + done, span);
        done += span;
    }
    m_limiter.Process(out, std::max(frames, 0));
    m_nPosition += std::max(frames, 0);
}

} // namespace sound

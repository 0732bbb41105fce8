/*
 * Hands a rung touch's spoken calls to the bells, row by row. The script is worked out again only
 * when a different rung touch arrives, and the voice is asked for only once. The words go to the
 * player only after the voice is found ready by a poll that does not block. Until then, calls due
 * are dropped.
 */
#include "braid/animation/CallVoice.h"

#include "braid/TouchOnBraid.h"
#include "platform/bells/BellPlayer.h"
#include "sound/StrikeTiming.h"

#include <algorithm>
#include <chrono>

std::string CCallVoice::RowPushed(platform::CBellPlayer& bells, const braid::TouchOnBraid* touch,
                                  std::int64_t touchRow, std::int64_t pushedRow, bool speak) {
    if (!speak || touch == nullptr || !touch->rung)
        return {};
    // The rung touch's address is the key, so a new touch object gets a fresh script even if its
    // rows are the same.
    if (m_scriptFor != touch->rung.get()) {
        m_scriptFor = touch->rung.get();
        m_script = touch::ConductorScript(*touch->rung);
        if (!m_voice.valid())
            m_voice = sound::PrepareVoice(touch::ConductorWords(), sound::kSampleRate);
    }
    std::string problem;
    // wait_for with zero seconds only looks at the future and never blocks the frame. After the
    // words are given, this check is skipped for good.
    if (!m_bWordsGiven && m_voice.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const sound::VoiceResult& voice = m_voice.get();
        if (voice.words) {
            bells.SetWords(voice.words);
            m_bWordsGiven = true;
        } else if (!m_bProblemTold) {
            m_bProblemTold = true;
            problem = voice.error;
        }
    }
    if (!m_bWordsGiven)
        return problem; // the bells ring on; words said before the voice is ready are lost
    // This relies on m_script being ordered by row. All words at touchRow are said with pushedRow,
    // so two words at one row both start on its first blow.
    const auto said = std::ranges::equal_range(m_script, touchRow, {}, &touch::SpokenCall::row);
    for (const touch::SpokenCall& word : said)
        bells.Say(word.word, pushedRow);
    return problem;
}

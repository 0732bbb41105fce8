#pragma once

// The conductor's voice in the window. When a touch is first rung with the bells sounding, its
// script is worked out and its words are made ready on a thread of their own; as each row of
// the touch is handed to the bells, the words said at that row go with it, so the mixer starts
// them on the row's first blow, in time with the bells whatever the lead-in.

#include "sound/Speech.h"
#include "touch/Conductor.h"

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace braid {
struct TouchOnBraid;
}
namespace platform {
class CBellPlayer;
}

class CCallVoice {
public:
    // Row `touchRow` of `touch` (nullptr: none rung) has just been pushed to `bells` as their
    // row `pushedRow`; `speak` is the Speak Calls setting. Gives the reason there is no voice
    // the first time it is known ("no voice for the calls: …"), else "".
    std::string RowPushed(platform::CBellPlayer& bells, const braid::TouchOnBraid* touch,
                          std::int64_t touchRow, std::int64_t pushedRow, bool speak);

private:
    const void* m_scriptFor = nullptr;       // the rung touch the script is of
    std::vector<touch::SpokenCall> m_script; // by row
    std::shared_future<sound::VoiceResult> m_voice;
    bool m_bWordsGiven = false;  // the bells have the words
    bool m_bProblemTold = false; // the reason for no voice has been given
};

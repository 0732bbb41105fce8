#include "touch/Conductor.h"

#include <algorithm>

namespace touch {

std::vector<SpokenCall> ConductorScript(const RungTouch& touch) {
    std::vector<SpokenCall> script;
    const std::int64_t end = touch.Changes();
    for (const CallMark& call : touch.calls)
        script.push_back({call.Word(), call.calledAt});
    // "That's all" follows the last call in the same pull: the call is made at the handstroke,
    // and at the backstroke after it, with the word of the call already heard and the call yet
    // to take effect, the conductor tells the band that no call follows, so that they listen
    // for rounds. Said later it could fall after the call, or on rounds already come.
    if (!touch.calls.empty() && touch.calls.back().calledAt + 1 <= end)
        script.push_back({kSayThatsAll, touch.calls.back().calledAt + 1});
    // "Stand" as the last row is struck: rounds, when the touch comes round. No later
    // handstroke is rung to call it at, since the export ends there and the window starts the
    // touch again.
    if (end > 0)
        script.push_back({kSayStand, end});
    std::stable_sort(script.begin(), script.end(),
                     [](const SpokenCall& a, const SpokenCall& b) { return a.row < b.row; });
    return script;
}

std::vector<std::string> ConductorWords() {
    return {kSayBob, kSaySingle, kSayThatsAll, kSayStand};
}

} // namespace touch

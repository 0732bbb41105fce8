/*
 * Applies --follow and --rule-off to a braid, turning bells counted from 1 into the braid's set
 * counted from 0, and formats the place-bell line of the current lead.
 */
#include "braid/headless/Following.h"

#include "braid/Braid.h"

#include <algorithm>
#include <cstdio>

namespace headless {

void ApplyFollowOptions(CBraid& braid, const Options& options) {
    CFollowSet followed;
    for (int bell : options.follow) {
        if (bell > braid.Bells()) {
            std::fprintf(stderr, "vantrel: bell %d is not rung on %d bells; not followed\n", bell,
                         braid.Bells());
            continue;
        }
        // --follow counts from 1 and the set counts from 0, so bell 3 is added as 2.
        followed.Add(bell - 1);
    }
    braid.SetFollowed(followed);
    braid.SetRuleOff(options.ruleOff);
}

std::string PlaceBellsLine(const CBraid& braid) {
    const std::string places = braid.PlaceBellsText();
    if (places.empty())
        return {};
    // A lead number below 1, such as 0, prints as "Lead 1".
    return "Lead " + std::to_string(std::max(braid.Notation().m_nLead, 1)) + ": " + places + "\n";
}

} // namespace headless

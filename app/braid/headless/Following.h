#pragma once

// What --follow and --rule-off do to the braid of a headless mode, and the place-bell lines
// both modes print.

#include "braid/headless/HeadlessOptions.h"

#include <string>

class CBraid;

namespace headless {

// Follows the bells of --follow (counted from 1) and rules off leads with --rule-off, from the
// next change on; the "Follow" and "Rule Off" settings play no part. A bell the braid's stage
// lacks is left out with a one-line note on stderr.
void ApplyFollowOptions(CBraid& braid, const Options& options);

// The place bells of the lead the braid is in, as a line: "Lead 2: Bell 2: 4ths place bell\n";
// "" when no bell is followed.
std::string PlaceBellsLine(const CBraid& braid);

} // namespace headless

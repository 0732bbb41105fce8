#pragma once

// What the Info toolbar and the status bar say of a touch being rung: the counters within the
// touch, the next call from the moment it is called until it takes effect, and the proof's
// verdict when the touch comes round.

#include "touch/Proof.h"
#include "touch/RungTouch.h"

#include <cstdint>
#include <string>

namespace touchstatus {

// "Lead: 27/60", for the lead of touch row `row` (rounds before the first change: lead 0).
std::string LeadText(std::int64_t lead, std::int64_t leads);
// " Row: 312/720".
std::string RowText(std::int64_t row, std::int64_t rows);
// "Next: – W" while row `row` has been rung and the next call has been called (at its calledAt
// or later) but not yet changed a row; "" otherwise.
std::string NextText(const touch::RungTouch& touch, std::int64_t row);
// "720 true", "720 true, not round", "false: row 100 repeats row 29".
std::string VerdictText(const touch::ProofResult& proof);
// The same in the few characters beside the Row field, whose "/720" already gives the length
// of the touch: "720 true", "not round", "false" (the status bar and the braid say where).
std::string ShortVerdictText(const touch::ProofResult& proof);

} // namespace touchstatus

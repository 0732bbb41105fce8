#pragma once

// A kept touch as the braid rings it: the rows and calls of a RungTouch, the length of a lead
// (for the lead counter and the rule-offs) and, for each call, the bells it takes away from the
// work the plain lead would have given them. Made once when the touch is chosen; every change
// then only reads it.

#include "touch/Calls.h"
#include "touch/RungTouch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace braid {

struct TouchOnBraid {
    std::shared_ptr<const touch::RungTouch> rung;
    int leadLength = 0;               // changes a lead, at least 1
    std::vector<std::uint64_t> moved; // by call: bit b set when the call moves bell b
    int tagWidth = 0; // font pixels across the widest tag beside it: a call's or a repeat's

    std::int64_t Changes() const { return rung ? rung->Changes() : 0; }
    std::int64_t Leads() const { return (Changes() + leadLength - 1) / leadLength; }
    // The lead (from 1) that row `row` (from 1) belongs to; 0 for rounds before the first.
    std::int64_t LeadOf(std::int64_t row) const {
        return row <= 0 ? 0 : (row - 1) / leadLength + 1;
    }
    bool Moves(const touch::CallMark& call, int bell) const {
        const auto k = static_cast<std::size_t>(call.index - 1);
        return k < moved.size() && bell >= 0 && bell < 64 && ((moved[k] >> bell) & 1u) != 0;
    }
    // The tag beside a row of a false touch that comes twice: "= row 0" beside the repeated
    // row, "= row 60" beside the row it repeats (rounds at the start is never drawn); "" for
    // every other row.
    std::string RepeatTag(std::int64_t row) const;
};

// The braid's view of `rung`, whose method's plain lead is `method.lead`: a bell is moved by a
// call when, in any row the call changes, it stands elsewhere than the plain lead puts it. A
// touch of changes with no method (an empty lead) has leads of twice its stage and no calls.
std::shared_ptr<const TouchOnBraid> MakeTouchOnBraid(std::shared_ptr<const touch::RungTouch> rung,
                                                     const touch::MethodCalls& method);

} // namespace braid

/*
 * Builds the braid's view of a rung touch: the length of a lead, and for each call a bitmask of
 * the bells it moves away from their plain course. It also finds the widest tag at scale 1 among
 * the call tags and the two repeat tags, and names the row that a repeated row repeats.
 */
#include "braid/TouchOnBraid.h"

#include "braid/TagFont.h"

#include <algorithm>

namespace braid {

std::string TouchOnBraid::RepeatTag(std::int64_t row) const {
    const std::optional<touch::Repeat>& repeat = rung->proof.repeat;
    if (!repeat)
        return {};
    if (row == repeat->row)
        return "= row " + std::to_string(repeat->first);
    // A first row of zero or below names no row and gets no tag.
    if (row == repeat->first && row > 0)
        return "= row " + std::to_string(repeat->row);
    return {};
}

std::shared_ptr<const TouchOnBraid> MakeTouchOnBraid(std::shared_ptr<const touch::RungTouch> rung,
                                                     const touch::MethodCalls& method) {
    auto made = std::make_shared<TouchOnBraid>();
    // Changes without a method are counted in leads of plain hunt's course, as diagrams draw them.
    const int lead = method.lead.empty() ? 2 * rung->stage : static_cast<int>(method.lead.size());
    // The max guards against zero, for example at stage 0 with no method, so the modulo below
    // never divides by zero.
    made->leadLength = std::max(1, lead);
    made->moved.reserve(rung->calls.size());
    for (const touch::CallMark& call : rung->calls) {
        std::uint64_t moved = 0;
        // Each row of the call is compared with the row that the method's plain change would have
        // made from the row before it; any bell that lands elsewhere is marked. Bells 64 and above
        // have no bit and are left out. With no method the mask stays 0.
        touch::Row plain = rung->RowAt(call.firstRow - 1);
        for (std::int64_t row = call.firstRow; row <= call.lastRow && !method.lead.empty(); ++row) {
            // Row 1 is the first change of a lead: with a lead of 32, row 33 takes change 0 again.
            const auto change = static_cast<std::size_t>((row - 1) % made->leadLength);
            touch::ApplyChange(method.lead[change], plain);
            const touch::Row called = rung->RowAt(row);
            for (std::size_t k = 0; k < plain.size(); ++k)
                if (plain[k] != called[k] && called[k] < 64)
                    moved |= std::uint64_t{1} << called[k];
            plain = called; // each change of the call is measured against its own plain change
        }
        made->moved.push_back(moved);
    }
    // The rung is moved in only after the loop, because the loop reads it through `rung`.
    made->rung = std::move(rung);
    // Widths are taken at scale 1; TagMarginAt multiplies them by the scale the zoom gives.
    for (const touch::CallMark& call : made->rung->calls)
        made->tagWidth = std::max(made->tagWidth, TagWidth(call.Tag(), 1));
    if (const auto& repeat = made->rung->proof.repeat) {
        made->tagWidth = std::max(made->tagWidth, TagWidth(made->RepeatTag(repeat->row), 1));
        made->tagWidth = std::max(made->tagWidth, TagWidth(made->RepeatTag(repeat->first), 1));
    }
    return made;
}

} // namespace braid

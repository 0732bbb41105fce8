/*
 * Rings a touch once. Each row goes to a CProver, which proves the touch and keeps its rows. Each
 * labelled row becomes a CallMark recording the rows its call changed and the row where it is
 * called. The lookups below rely on `calls` being in ringing order, which appending in the sink
 * gives.
 */
#include "touch/RungTouch.h"

#include "touch/Ring.h"

#include "common/Strokes.h"

#include <algorithm>

namespace touch {

std::string CallMark::Tag() const {
    // A bob shows as an en dash and any other call as "s", with a position after a space: "– W".
    std::string tag = symbol == '-' ? "\u2013" : "s";
    if (position != 0)
        tag.append(1, ' ').append(1, position);
    return tag;
}

std::string CallMark::Word() const {
    return symbol == '-' ? "Bob" : "Single";
}

Row RungTouch::RowAt(std::int64_t index) const {
    // Rows are `stage` bytes each with rounds first, so index 0 is rounds.
    const auto begin = bells.begin() + static_cast<std::ptrdiff_t>(index * stage);
    return Row(begin, begin + stage);
}

const CallMark* RungTouch::CallChanging(std::int64_t index) const {
    // Finds the last call starting at or before `index`, which counts only if `index` is within
    // its rows. Example: a call on rows 11–12 is found for 12 but not for 13.
    const auto after = std::upper_bound(
        calls.begin(), calls.end(), index,
        [](std::int64_t row, const CallMark& call) { return row < call.firstRow; });
    if (after == calls.begin())
        return nullptr;
    const CallMark& call = *(after - 1);
    return index <= call.lastRow ? &call : nullptr;
}

const CallMark* RungTouch::NextCallAfter(std::int64_t index) const {
    const auto next = std::upper_bound(
        calls.begin(), calls.end(), index,
        [](std::int64_t row, const CallMark& call) { return row < call.firstRow; });
    return next == calls.end() ? nullptr : &*next;
}

std::int64_t CalledAt(std::int64_t firstRow) {
    // The pull before the one that holds the call's first row opens at this handstroke.
    return std::max<std::int64_t>(strokes::PullStart(firstRow - 2), 0);
}

std::optional<RungTouch> RingTouch(const Touch& touch, TextError& error,
                                   std::atomic<std::int64_t>* progress,
                                   const std::atomic<bool>* stop) {
    RungTouch rung;
    rung.stage = touch.stage;
    CProver prover(touch.stage, touch.extents);
    std::int64_t index = 0;
    const auto sink = [&](const Row& row, std::string_view call) {
        ++index;
        prover.Add(row);
        if (progress != nullptr && index % kProgressRows == 0)
            progress->store(index, std::memory_order_relaxed);
        if (call.empty() || !touch.method)
            return;
        const Call* made = touch.method->Find(call.front());
        // The label is on the call's last row, so the first row is counted back by the call's
        // length, or 1 when the method has no such call. Example: a two-change call labelled at
        // row 30 covers rows 29 and 30.
        const auto length = made == nullptr ? 1 : static_cast<std::int64_t>(made->changes.size());
        CallMark mark;
        mark.symbol = call.front();
        mark.position = call.size() > 1 ? call[1] : 0;
        mark.lastRow = index;
        mark.firstRow = std::max<std::int64_t>(index - length + 1, 1);
        mark.calledAt = CalledAt(mark.firstRow);
        mark.index = static_cast<int>(rung.calls.size()) + 1;
        rung.calls.push_back(mark);
    };
    if (!Ring(touch, sink, error, stop))
        return std::nullopt;
    rung.proof = prover.Finish();
    // Finish must come first, because TakeRows moves the rows out. Rounds leads the rows, as RowAt
    // expects.
    rung.bells = prover.TakeRows(); // the prover's own: the rows are kept once
    return rung;
}

} // namespace touch

/*
 * Makes a practice's rows one at a time, in order, and keeps every row made so that earlier rows
 * can be looked up again. Rows are rounds until Go. After Go they come either from a touch, offset
 * by the Go row, or from a method's lead, with a keyboard call's changes used in place of the
 * lead's while that call runs; either way they return to rounds after That's all. Call sets one
 * pending call, which MethodRow applies and records in m_calls once Next reaches the call's first
 * row.
 */
#include "practice/RowSource.h"

#include "common/Strokes.h"

#include <algorithm>

namespace practice {

CRowSource::CRowSource(int stage, std::optional<touch::MethodCalls> method,
                       std::optional<touch::RungTouch> touch)
    : m_stage(std::max(stage, 1)), m_method(std::move(method)), m_touch(std::move(touch)) {}

const touch::Row& CRowSource::RowAt(std::int64_t row) const {
    // Rows below 1 give row 1, and rows beyond those made give the last one made; at least one row
    // must have been made.
    return m_rows[static_cast<std::size_t>(std::clamp<std::int64_t>(row, 1, m_made) - 1)];
}

void CRowSource::Go() {
    // A second Go changes nothing.
    if (m_gone)
        return;
    m_gone = true;
    std::int64_t first = m_made + 1; // the first row not made
    if (!strokes::IsHandstroke(first))
        ++first; // on to a handstroke
    // For example, with five rows made, if row 6 is a backstroke then first becomes 7 and goRow
    // becomes 6, so the method's first change makes row 7.
    m_goRow = first - 1;
}

bool CRowSource::TouchDone() const {
    // True once every change of the touch, counted from goRow, has been made.
    return m_touch && m_gone && m_made >= m_goRow + m_touch->Changes();
}

std::optional<std::int64_t> CRowSource::NextLeadEnd(const touch::Call& call,
                                                    std::int64_t now) const {
    if (!m_method || m_method->lead.empty() || call.at.empty())
        return std::nullopt;
    const std::int64_t piece = m_method->PieceLength();
    const auto pieces = static_cast<std::int64_t>(call.at.size());
    // The first piece whose call still lies ahead: its first row not made, and a conductor
    // could still call it (at the handstroke a whole pull before) from the row being struck.
    const std::int64_t from = std::max<std::int64_t>(0, (now - m_goRow) / piece - 1);
    for (std::int64_t k = from; k < from + 4 + pieces; ++k) {
        const std::int64_t first =
            m_goRow + k * piece + call.at[static_cast<std::size_t>(k % pieces)] + 1;
        if (first > m_made && touch::CalledAt(first) >= now)
            return first;
    }
    return std::nullopt;
}

CallAnswer CRowSource::Call(char symbol, std::int64_t now) {
    // Checked in this order: a touch or an unknown symbol gives NoCall; no method or rounds gives
    // NotYet; the same symbol pressed again cancels the pending call; a different symbol replaces
    // it.
    if (m_touch || (m_method && !m_method->Find(symbol)))
        return CallAnswer::NoCall;
    if (!m_method || InRounds())
        return CallAnswer::NotYet;
    if (m_pending && m_pending->symbol == symbol) {
        m_pending.reset();
        return CallAnswer::Cancelled;
    }
    const touch::Call& call = *m_method->Find(symbol);
    const std::optional<std::int64_t> first = NextLeadEnd(call, now);
    if (!first)
        return CallAnswer::NotYet;
    touch::CallMark mark;
    mark.firstRow = *first;
    // Spans the call's own changes.
    mark.lastRow = *first + static_cast<std::int64_t>(call.changes.size()) - 1;
    mark.calledAt = now;
    mark.symbol = symbol;
    mark.index = static_cast<int>(m_calls.size()) + 1;
    m_pending = mark;
    return CallAnswer::Set;
}

std::string CRowSource::NoCallWords(char symbol) const {
    if (m_touch)
        return "the touch makes its own calls";
    if (!m_method)
        return "no method is rung";
    return m_method->NoCall(symbol);
}

touch::Row CRowSource::MethodRow(std::int64_t row) {
    // Each row is built from the one before it, and row 1 from rounds.
    touch::Row next = row > 1 ? RowAt(row - 1) : touch::Rounds(m_stage);
    // The index counts from goRow, so after a call ends the lead resumes at the change it would
    // have reached, and the call's changes take the place of the same number of lead changes.
    const auto change = static_cast<std::size_t>(row - m_goRow - 1);
    if (m_pending && m_pending->firstRow == row) {
        // Points into m_method's calls, so it lasts only as long as m_method does.
        m_ringing = m_method->Find(m_pending->symbol);
        m_ringingFrom = row;
        m_calls.push_back(*m_pending);
        m_pending.reset();
    }
    if (m_ringing && row - m_ringingFrom < static_cast<std::int64_t>(m_ringing->changes.size())) {
        touch::ApplyChange(m_ringing->changes[static_cast<std::size_t>(row - m_ringingFrom)], next);
        return next;
    }
    m_ringing = nullptr;
    touch::ApplyChange(m_method->lead[change % m_method->lead.size()], next);
    return next;
}

const touch::Row& CRowSource::Next() {
    const std::int64_t row = m_made + 1;
    touch::Row made = touch::Rounds(m_stage);
    if (!InRounds() && row > m_goRow) {
        if (m_touch) {
            const std::int64_t index = row - m_goRow;
            // The touch counts its rows from 1; rows past its end stay rounds.
            if (index <= m_touch->Changes()) {
                made = m_touch->RowAt(index);
                // Each call is recorded once, at its first change, moved from the touch's
                // numbering onto the practice's rows.
                if (const touch::CallMark* call = m_touch->CallChanging(index);
                    call && call->firstRow == index) {
                    touch::CallMark shifted = *call;
                    shifted.firstRow += m_goRow;
                    shifted.lastRow += m_goRow;
                    shifted.calledAt += m_goRow;
                    m_calls.push_back(shifted);
                }
            }
        } else if (m_method && !m_method->lead.empty()) {
            made = MethodRow(row);
        }
        // Only after That's all does meeting rounds mark the ringing as back in rounds.
        if (m_thatsAll && made == touch::Rounds(m_stage))
            m_backInRounds = true;
    }
    m_rows.push_back(std::move(made));
    m_made = row;
    return m_rows.back();
}

} // namespace practice

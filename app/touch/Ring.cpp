/*
 * Rings a touch from rounds by walking its Step tree recursively. Every change goes through Emit,
 * which updates the one current row, checks the limits and hands the row to the sink. Leads are
 * rung a piece at a time, and `m_piece` carries the next piece across steps. Course steps search
 * forward for calling positions by the place of the heaviest bell.
 */
#include "touch/Ring.h"

#include <algorithm>
#include <string>

namespace touch {

namespace {

class Ringer {
public:
    Ringer(const Touch& touch, const RowSink& sink, TextError& error, const std::atomic<bool>* stop)
        : m_touch(touch), m_sink(sink), m_error(error), m_stop(stop), m_row(Rounds(touch.stage)) {}

    bool Ring(const Step& step);
    std::int64_t Changes() const { return m_changes; }

private:
    // Keeps the error and returns false, which every caller passes straight up to stop ringing.
    bool Fail(Position at, std::string message) {
        m_error = {at, std::move(message)};
        return false;
    }
    // The change `index` of the lead, as piece `piece` rings it with `call` (nullptr: plain).
    const Change& ChangeAt(int index, int piece, const Call* call) const {
        // A call covers `changes.size()` changes from its start in this piece, and the plain lead
        // gives the rest. Example: for a 12-change lead with a one-change bob at 11, only index 11
        // comes from the bob.
        if (call != nullptr) {
            const int first = call->at[static_cast<std::size_t>(piece)];
            const int count = static_cast<int>(call->changes.size());
            if (index >= first && index < first + count)
                return call->changes[static_cast<std::size_t>(index - first)];
        }
        return m_touch.method->lead[static_cast<std::size_t>(index)];
    }
    bool Emit(const Change& change, std::string_view call, Position at);
    bool Piece(char symbol, std::string_view label, Position at);
    int ObservationPlace(const Row& row) const;
    int PlaceAfterPiece(char symbol) const;
    bool Course(const Step& step);

    const Touch& m_touch;
    const RowSink& m_sink;
    TextError& m_error;
    const std::atomic<bool>* m_stop;
    Row m_row;
    std::int64_t m_changes = 0;
    std::int64_t m_steps = 0;
    int m_piece = 0; // the next piece of the lead the method's p, b and s ring
};

bool Ringer::Emit(const Change& change, std::string_view call, Position at) {
    // The check comes before ringing, so at most kMaxRows rows are rung.
    if (m_changes == kMaxRows)
        return Fail(at, "the touch is longer than " + std::to_string(kMaxRows) + " rows");
    // The flag is read only once every 4096 changes, starting with the first.
    if (m_stop != nullptr && m_changes % 4096 == 0 && m_stop->load(std::memory_order_relaxed))
        return Fail(at, "stopped");
    ApplyChange(change, m_row);
    ++m_changes;
    if (m_sink)
        m_sink(m_row, call);
    return true;
}

// Rings `length` changes from m_piece × length and labels only the row of the call's last change.
// Example: with 2 pieces in a 12-change lead, piece 1 rings indices 6 to 11.
bool Ringer::Piece(char symbol, std::string_view label, Position at) {
    const MethodCalls& method = *m_touch.method;
    const Call* call = symbol == 0 ? nullptr : method.Find(symbol);
    const int length = method.PieceLength();
    const int first = m_piece * length;
    const int callEnds = call == nullptr ? -1
                                         : call->at[static_cast<std::size_t>(m_piece)] +
                                               static_cast<int>(call->changes.size()) - 1;
    for (int index = first; index < first + length; ++index)
        if (!Emit(ChangeAt(index, m_piece, call), index == callEnds ? label : "", at))
            return false;
    m_piece = (m_piece + 1) % method.pieces;
    return true;
}

// The observation bell is the heaviest, bell stage − 1, and its place is counted from 1.
int Ringer::ObservationPlace(const Row& row) const {
    const auto heaviest = static_cast<unsigned char>(m_touch.stage - 1);
    return static_cast<int>(std::find(row.begin(), row.end(), heaviest) - row.begin()) + 1;
}

// Rings the next piece called on a copy of the row, so nothing is emitted and `m_piece` stays as
// it is.
int Ringer::PlaceAfterPiece(char symbol) const {
    const MethodCalls& method = *m_touch.method;
    const Call* call = method.Find(symbol);
    Row row = m_row;
    const int length = method.PieceLength();
    for (int index = m_piece * length; index < (m_piece + 1) * length; ++index)
        ApplyChange(ChangeAt(index, m_piece, call), row);
    return ObservationPlace(row);
}

bool Ringer::Course(const Step& step) {
    for (const PositionCall& position : step.course) {
        const Call& call = *m_touch.method->Find(position.symbol);
        const int place = PositionPlace(position.position, m_touch.stage, call.changes.back());
        const std::string label = std::string(1, position.symbol) + position.position;
        // Each try rings the next piece called if that brings the observation bell to `place`;
        // otherwise it rings the piece plain and tries again, at most kMaxSearch times.
        for (int tries = 0;; ++tries) {
            if (tries == kMaxSearch)
                return Fail(step.at, std::string("calling position ") + position.position +
                                         " does not come up");
            if (PlaceAfterPiece(position.symbol) == place) {
                if (!Piece(position.symbol, label, step.at))
                    return false;
                break;
            }
            if (!Piece(0, "", step.at))
                return false;
        }
    }
    // The course ends when the observation bell is home.
    for (int tries = 0; ObservationPlace(m_row) != m_touch.stage; ++tries) {
        if (tries == kMaxSearch)
            return Fail(step.at, "the observation bell does not come home");
        if (!Piece(0, "", step.at))
            return false;
    }
    return true;
}

bool Ringer::Ring(const Step& step) {
    // Each Ring call counts, nested and definition steps included.
    if (++m_steps > kMaxSteps)
        return Fail(step.at, "the touch takes too many steps to ring");
    switch (step.kind) {
    case Step::Kind::Sequence:
        for (const Step& child : step.children)
            if (!Ring(child))
                return false;
        return true;
    case Step::Kind::Repeat:
        for (int k = 0; k < step.count; ++k)
            for (const Step& child : step.children)
                if (!Ring(child))
                    return false;
        return true;
    // Explicit changes leave `m_piece` where it was.
    case Step::Kind::Changes:
        for (const Change& change : step.changes)
            if (!Emit(change, "", step.at))
                return false;
        return true;
    case Step::Kind::Lead:
        return Piece(step.call, step.call == 0 ? "" : std::string_view(&step.call, 1), step.at);
    case Step::Kind::Course:
        return Course(step);
    case Step::Kind::Definition:
        // The definition's step is rung here and counts as one more step.
        return Ring(m_touch.definitions[step.definition]);
    }
    return false;
}

} // namespace

std::optional<std::int64_t> Ring(const Touch& touch, const RowSink& sink, TextError& error,
                                 const std::atomic<bool>* stop) {
    Ringer ringer(touch, sink, error, stop);
    if (!ringer.Ring(touch.prove))
        return std::nullopt;
    if (ringer.Changes() == 0) {
        error = {touch.prove.at, "the touch rings no changes"};
        return std::nullopt;
    }
    // A stated row count must match exactly, and the error points at where that count was written.
    if (touch.rows && *touch.rows != ringer.Changes()) {
        error = {touch.rowsAt, "the touch has " + std::to_string(ringer.Changes()) + " rows, not " +
                                   std::to_string(*touch.rows)};
        return std::nullopt;
    }
    return ringer.Changes();
}

} // namespace touch

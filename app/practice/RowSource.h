#pragma once

// The rows of a practice, made one at a time as the ringing reaches them, so what the ringer
// says from the keyboard can still change them: rounds until Go, then the method (or the
// touch) from the next handstroke, with bobs and singles at the lead ends they can reach,
// and rounds again after That's all once rounds come.
//
// Rows are counted from 1, the first row struck; odd rows are handstrokes.
//
//   CRowSource rows(6, plainBobMinor, std::nullopt);
//   rows.Next();              // row 1: rounds
//   rows.Go();                // the method from the next handstroke not yet made
//   rows.Call('-', 30);       // a bob at the first lead end that can still be called

#include "touch/Calls.h"
#include "touch/Change.h"
#include "touch/RungTouch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice {

// What a keyboard call came to.
enum class CallAnswer {
    Set,       // it will be rung at the lead end named by PendingCall
    Cancelled, // the same call pressed again before its lead end: no call
    NotYet,    // before Go, or in rounds: nothing to call
    NoCall,    // the method has no such call, or a touch is rung (it has its own calls)
};

class CRowSource {
public:
    // Rounds on `stage` bells; after Go, `method`'s plain course with the calls made, or
    // `touch` when one is given (its calls are its own).
    CRowSource(int stage, std::optional<touch::MethodCalls> method,
               std::optional<touch::RungTouch> touch);

    // The next row, made now: row Made() + 1.
    const touch::Row& Next();
    std::int64_t Made() const { return m_made; }
    const touch::Row& RowAt(std::int64_t row) const; // a row made, from 1

    // Into the method or touch at the next handstroke row not yet made. Once only.
    void Go();
    bool Gone() const { return m_gone; }
    std::int64_t GoRow() const { return m_goRow; } // the rounds row before the first change
    // A bob ('-') or single ('s') pressed while row `now` is struck.
    CallAnswer Call(char symbol, std::int64_t now);
    const std::optional<touch::CallMark>& PendingCall() const { return m_pending; }
    std::string NoCallWords(char symbol) const; // "Plain Bob Minor has no single"

    void ThatsAll() { m_thatsAll = true; } // rounds from when they next come
    bool InRounds() const { return !m_gone || m_backInRounds; }
    // The touch's rows have all been made (and rounds follow).
    bool TouchDone() const;

    // The calls rung so far (rows counted as Next counts them), in order.
    const std::vector<touch::CallMark>& Calls() const { return m_calls; }

private:
    touch::Row MethodRow(std::int64_t row);
    std::optional<std::int64_t> NextLeadEnd(const touch::Call& call, std::int64_t now) const;

    int m_stage;
    std::optional<touch::MethodCalls> m_method;
    std::optional<touch::RungTouch> m_touch;
    std::vector<touch::Row> m_rows; // made, row 1 first
    std::int64_t m_made = 0;
    bool m_gone = false;      // Go has been said
    std::int64_t m_goRow = 0; // the row before the method's first change
    bool m_thatsAll = false;
    bool m_backInRounds = false;
    std::optional<touch::CallMark> m_pending; // a keyboard call not yet reached
    const touch::Call* m_ringing = nullptr;   // the call whose changes are being rung
    std::int64_t m_ringingFrom = 0;           // its first row
    std::vector<touch::CallMark> m_calls;
};

} // namespace practice

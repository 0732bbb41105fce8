#pragma once

// A method's calls, the bob and the single, worked out from its plain lead as ringers' method
// libraries give them, or taken from the table of methods whose calls differ (calls.tsv).
//
// The plain lead is rung in pieces: one piece a lead for most methods, one a six for Stedman.
// A call replaces changes of a piece: the lead end for a bob of Plain Bob, the last two
// changes for Grandsire, the six end for Stedman. It never changes the lead's length.

#include "touch/CallTable.h"
#include "touch/Change.h"

#include <optional>
#include <string>
#include <vector>

namespace touch {

struct Call {
    char symbol = '-';           // '-' a bob, 's' a single
    std::string name;            // "Bob", "Single"
    std::vector<Change> changes; // what it rings in place of the plain changes
    std::vector<int> at;         // for each piece, the lead's change (from 0) it starts at
};

struct MethodCalls {
    std::string title;        // the method's title, as its header gives it
    int stage = 0;            // the bells it is rung on
    std::vector<Change> lead; // the plain lead
    int pieces = 1;           // pieces a lead: 2 for Stedman's sixes
    std::optional<Call> bob;  // none when the method has no bob at this stage
    std::optional<Call> single;
    std::string tableError; // a bad table entry for this method, or ""

    // The changes of one piece of the lead, from 0 to pieces − 1.
    int PieceLength() const { return static_cast<int>(lead.size()) / pieces; }

    // The `symbol` call ('-' or 's'), or nothing.
    const Call* Find(char symbol) const;

    // Why `symbol` cannot be called: "Stedman has no bob on 5 bells".
    std::string NoCall(char symbol) const;
};

// The calls of `title` rung on `stage` bells with the plain lead `lead`: the table's entries
// for the title when it has some, else the rules of method classes (one hunt bell with a 12 or
// 1N lead end, Grandsire, Stedman), else none.
MethodCalls DeriveCalls(const std::string& title, int stage, std::vector<Change> lead,
                        const CallTable& table);

// The row after the plain lead from rounds: the lead head.
Row LeadHead(const std::vector<Change>& lead, int stage);

} // namespace touch

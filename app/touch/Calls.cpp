/*
 * Works out a method's bob and single as changes, with the places in the lead where each starts.
 * DeriveCalls first asks the call table for the method's entries; when there are any, ApplyTable
 * alone decides the calls. Only a method with no entry is matched by ApplyRules against Stedman,
 * Grandsire, and single-hunt methods by their lead-end change. Places in Call::at are 0-based
 * change indices into the lead, and pieces is the number of equal parts the lead splits into, one
 * starting place for each.
 */
#include "touch/Calls.h"

#include <algorithm>

namespace touch {

namespace {

// The change `places` at `stage`, or nothing when it is no change there.
std::optional<Change> Places(std::vector<int> places, int stage) {
    std::string error;
    // The error from MakeChange, not the change it returns, decides whether the places make a
    // change at this stage.
    Change change = MakeChange(std::move(places), stage, error);
    if (!error.empty())
        return std::nullopt;
    return change;
}

Call MakeCall(char symbol, std::vector<Change> changes, std::vector<int> at) {
    // Any symbol other than '-' is named "Single".
    return Call{symbol, symbol == '-' ? "Bob" : "Single", std::move(changes), std::move(at)};
}

// A call of one change at the lead end.
std::optional<Call> LeadEndCall(char symbol, std::vector<int> places, int stage, int length) {
    const std::optional<Change> change = Places(std::move(places), stage);
    if (!change)
        return std::nullopt;
    // The one change replaces the lead end, the last change of the lead: a 16-change lead puts the
    // call at 15.
    return MakeCall(symbol, {*change}, {length - 1});
}

// The bells the lead leaves where they started: the hunt bells.
std::vector<int> HuntBells(const Row& leadHead) {
    std::vector<int> hunts;
    // A bell at its own 0-based place after one lead is a hunt bell; the treble is 0.
    for (std::size_t k = 0; k < leadHead.size(); ++k)
        if (leadHead[k] == k)
            hunts.push_back(static_cast<int>(k));
    return hunts;
}

bool Is(const Change& change, std::vector<int> places, int stage) {
    const std::optional<Change> wanted = Places(std::move(places), stage);
    return wanted && change == *wanted;
}

// Stedman's lead from rounds: 3.1.N.3.1.3.1.3.N.1.3.1, its six ends at changes 3 and 9.
bool IsStedman(const std::vector<Change>& lead, int stage) {
    if (stage % 2 == 0 || lead.size() != 12)
        return false;
    // On 7 this is 3.1.7.3.1.3.1.3.7.1.3.1; the calls replace the stage-place changes at indices 2
    // and 8.
    const int six[12] = {3, 1, stage, 3, 1, 3, 1, 3, stage, 1, 3, 1};
    for (std::size_t k = 0; k < lead.size(); ++k)
        if (!Is(lead[k], {six[k]}, stage))
            return false;
    return true;
}

// The rules of the method classes; calls stays without bob and single for a method of none.
void ApplyRules(MethodCalls& calls) {
    const int n = calls.stage;
    const int length = static_cast<int>(calls.lead.size());
    if (length < 2)
        return;
    if (IsStedman(calls.lead, n)) {
        calls.pieces = 2;
        // A bob makes n−2 (5 on 7) and a single n−2, n−1, n (567 on 7). On 5 there is only the
        // single 345, and on 3 there are no calls, though pieces is still 2.
        if (n >= 7) {
            if (const auto bob = Places({n - 2}, n))
                calls.bob = MakeCall('-', {*bob}, {2, 8});
            if (const auto single = Places({n - 2, n - 1, n}, n))
                calls.single = MakeCall('s', {*single}, {2, 8});
        } else if (n == 5) {
            calls.single = MakeCall('s', {*Places({3, 4, 5}, n)}, {2, 8});
        }
        return;
    }
    const std::vector<int> hunts = HuntBells(LeadHead(calls.lead, n));
    const Change& leadEnd = calls.lead.back();
    // Two hunt bells (0 and 1), 3rds first and a 1 lead end: on 7 a 14-change lead puts both calls
    // at 12, replacing the last two changes.
    if (hunts == std::vector<int>{0, 1} && Is(calls.lead.front(), {3}, n) && Is(leadEnd, {1}, n)) {
        // Grandsire: the call's 3rds come on the change before the lead end.
        const auto third = Places({3}, n);
        const auto single = Places({1, 2, 3}, n);
        if (third && single) {
            calls.bob = MakeCall('-', {*third, leadEnd}, {length - 2});
            calls.single = MakeCall('s', {*third, *single}, {length - 2});
        }
        return;
    }
    // Methods with any other set of hunt bells get no calls.
    if (hunts != std::vector<int>{0})
        return;
    if (n % 2 == 0) {
        // On 8, a 12 lead end gives bob 14 and single 1234; a 18 lead end gives bob 16 and single
        // 1678.
        if (Is(leadEnd, {1, 2}, n)) {
            calls.bob = LeadEndCall('-', {1, 4}, n, length);
            calls.single = LeadEndCall('s', {1, 2, 3, 4}, n, length);
        } else if (Is(leadEnd, {1, n}, n)) {
            calls.bob = LeadEndCall('-', {1, n - 2}, n, length);
            calls.single = LeadEndCall('s', {1, n - 2, n - 1, n}, n, length);
        }
        return;
    }
    // On 7 the bob is 147 and the single 12347; on 5 the single is 123.
    if (Is(leadEnd, {1, 2, n}, n) || Is(leadEnd, {1}, n)) {
        calls.bob = LeadEndCall('-', {1, 4, n}, n, length);
        calls.single = n == 5 ? LeadEndCall('s', {1, 2, 3}, n, length)
                              : LeadEndCall('s', {1, 2, 3, 4, n}, n, length);
    }
}

// The table's entries for the method, worked out for its stage. False with the reason in
// calls.tableError when an entry does not fit the lead.
bool ApplyTable(MethodCalls& calls, const std::vector<const CallEntry*>& entries) {
    const int length = static_cast<int>(calls.lead.size());
    // All entries of one method must start in the same number of places; pieces carries the first
    // entry's count to check the rest.
    std::size_t pieces = 0;
    for (const CallEntry* entry : entries) {
        const std::string where = "calls table line " + std::to_string(entry->line) + ": ";
        std::string error;
        const std::string notation = ExpandBrackets(entry->notation, calls.stage, error);
        std::size_t errorAt = 0;
        std::vector<Change> changes;
        if (error.empty())
            changes = ParseBlock(notation, calls.stage, false, error, errorAt);
        if (!error.empty()) {
            // A call that makes no change on this stage: the method has no such call here.
            continue;
        }
        std::vector<int> at;
        // An "end" call finishes on the lead's last change: a 2-change call on a 14-change lead
        // starts at 12.
        if (entry->at.empty())
            at.push_back(length - static_cast<int>(changes.size()));
        // The table counts from 1, the lead from 0: "3,9" → {2, 8}.
        for (const int change : entry->at)
            at.push_back(change - 1);
        if (pieces != 0 && at.size() != pieces) {
            calls.tableError = where + "the calls of one method start in as many places";
            return false;
        }
        pieces = at.size();
        if (length % static_cast<int>(pieces) != 0) {
            calls.tableError =
                where + "the lead does not divide into " + std::to_string(pieces) + " pieces";
            return false;
        }
        const int piece = length / static_cast<int>(pieces);
        // With 12 changes and 2 pieces, piece 1 runs from 6 to 11. A 1-change call at 8 passes,
        // since 8 ≥ 6 and 9 ≤ 12.
        for (std::size_t k = 0; k < at.size(); ++k) {
            const int first = static_cast<int>(k) * piece;
            if (at[k] < first || at[k] + static_cast<int>(changes.size()) > first + piece) {
                calls.tableError = where + "the call does not fit its piece of the lead";
                return false;
            }
        }
        Call call{entry->symbol, entry->name, std::move(changes), std::move(at)};
        (entry->symbol == '-' ? calls.bob : calls.single) = std::move(call);
    }
    // Pieces still 0 means every entry was skipped, so the lead is one piece.
    calls.pieces = pieces == 0 ? 1 : static_cast<int>(pieces);
    return true;
}

} // namespace

const Call* MethodCalls::Find(char symbol) const {
    const std::optional<Call>& call = symbol == '-' ? bob : single;
    // The pointer is into this object's own bob or single and lasts only as long as they do.
    return call ? &*call : nullptr;
}

std::string MethodCalls::NoCall(char symbol) const {
    // For example "Erin Triples has no bob on 7 bells".
    return title + " has no " + (symbol == '-' ? "bob" : "single") + " on " +
           std::to_string(stage) + " bells";
}

Row LeadHead(const std::vector<Change>& lead, int stage) {
    Row row = Rounds(stage);
    // The lead's changes are applied to rounds in order, giving the row at the lead's end.
    for (const Change& change : lead)
        ApplyChange(change, row);
    return row;
}

MethodCalls DeriveCalls(const std::string& title, int stage, std::vector<Change> lead,
                        const CallTable& table) {
    MethodCalls calls;
    calls.title = title;
    calls.stage = stage;
    calls.lead = std::move(lead);
    const std::vector<const CallEntry*> entries = table.For(title);
    if (!entries.empty()) {
        // On a table error both calls are dropped and tableError is kept. The class rules are not
        // tried, so a method named in the table never falls back to them.
        if (!ApplyTable(calls, entries)) {
            calls.bob.reset();
            calls.single.reset();
            calls.pieces = 1;
        }
        return calls;
    }
    ApplyRules(calls);
    return calls;
}

} // namespace touch

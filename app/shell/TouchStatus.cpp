/*
 * Builds the short texts the Info toolbar and the status bar show for a touch being rung: the lead
 * and row counters as "n/total", the next call's tag once it has been called, and the proof's
 * verdict in a long and a short form.
 */
#include "shell/TouchStatus.h"

namespace touchstatus {

std::string LeadText(std::int64_t lead, std::int64_t leads) {
    return "Lead: " + std::to_string(lead) + "/" + std::to_string(leads);
}

std::string RowText(std::int64_t row, std::int64_t rows) {
    return " Row: " + std::to_string(row) + "/" + std::to_string(rows);
}

std::string NextText(const touch::RungTouch& touch, std::int64_t row) {
    const touch::CallMark* next = touch.NextCallAfter(row);
    // Nothing is shown when no call follows `row`, or while `row` still comes before the row the
    // call is called at.
    if (next == nullptr || row < next->calledAt)
        return {};
    return "Next: " + next->Tag();
}

std::string VerdictText(const touch::ProofResult& proof) {
    if (proof.repeat)
        return "false: row " + std::to_string(proof.repeat->row) + " repeats row " +
               std::to_string(proof.repeat->first);
    return std::to_string(proof.changes) + (proof.round ? " true" : " true, not round");
}

std::string ShortVerdictText(const touch::ProofResult& proof) {
    if (proof.repeat)
        return "false";
    return proof.round ? std::to_string(proof.changes) + " true" : "not round";
}

} // namespace touchstatus

#pragma once

// What a diagram draws, before any layout: the rows with their leads, the hunt bells, the bells
// followed, the calls of a touch, and the small diagrams of the method's bob and single. Made
// from a method's plain course or from a touch rung once; plain C++.

#include "diagrams/DiagramOptions.h"
#include "touch/Calls.h"
#include "touch/RungTouch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diagrams {

// A call marked beside the lead end it changes: "–W", "sH", or "–3" (the lead's number) when
// no calling position was named.
struct CallNote {
    std::int64_t row = 0; // the row the call ends on, counted from rounds (row 0)
    std::string tag;
};

// A bob or a single at its lead end: a few rows of the lead around it, and the bells the call
// moves (only those get lines).
struct CallSketch {
    std::string label;            // "Bob 14"
    std::vector<touch::Row> rows; // the rows shown, the first `firstIndex` of the lead
    int firstIndex = 0;           // the first row's index in the lead (the lead head is 0)
    std::vector<int> bells;       // the bells the call moves, from 0
};

struct DiagramSource {
    std::string title; // "Plain Bob Minor", "720 Plain Bob Minor"
    int stage = 0;
    std::vector<touch::Row> rows; // from the first lead head (row 0) to the last row
    int leadLength = 0;           // changes a lead
    std::vector<int> huntBells;   // from 0
    std::vector<int> followed;    // from 0, in the follow slots' order
    RuleOff ruleOff;              // the method's own
    std::vector<CallNote> calls;  // in the order rung
    std::vector<CallSketch> sketches;

    std::int64_t Leads() const;
};

// The plain course of `method` (rows from rounds until they come round again, at most
// kMostRows, on at most touch::kMaxStage bells), with its default followed bell and rule-offs.
// Nothing with the reason in `error`.
std::optional<DiagramSource> PlainCourseSource(const touch::MethodCalls& method,
                                               std::string& error);

// The rows and calls of a touch rung once, its leads those of its method (`rung` and the
// touch's method, when it was imported). Nothing with the reason in `error` when the touch has
// more than kMostRows rows.
std::optional<DiagramSource> TouchSource(const touch::RungTouch& rung,
                                         const touch::MethodCalls* method, std::string& error);

// The options' followed bells (from 1; empty: keep the default), rule-off and title applied.
// Bells the stage lacks are left out.
void ApplyOptions(DiagramSource& source, const std::vector<int>& followFromOne,
                  const DiagramOptions& options);

// The bells a lead leaves in their places.
std::vector<int> HuntBells(const std::vector<touch::Change>& lead, int stage);

// The working bell that makes the lead-end place: the lowest place the lead's last change
// makes that no hunt bell holds, as the bell that stands there at the lead head of rounds
// (bell 2 for Plain Bob). With no such place, the first working bell.
int DefaultFollowed(const std::vector<touch::Change>& lead, int stage);

// Where ringers rule off: every 4 rows for Treble Bob, Surprise and Delight methods; at the
// ends of a lead's pieces (Stedman's six ends) when the calls divide the lead; else at each
// lead end.
RuleOff DefaultRuleOff(const touch::MethodCalls& method);

// "Plain Bob" on 6 → "Plain Bob Minor"; a title that already names its stage is kept.
std::string TitleWithStage(const std::string& title, int stage);

// The change between two rows as ringers write it ("x", "14").
std::string ChangeBetween(const touch::Row& before, const touch::Row& after);

inline constexpr std::int64_t kMostRows = 200000; // a plain course or touch drawn at most

} // namespace diagrams

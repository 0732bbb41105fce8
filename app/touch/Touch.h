#pragma once

// A touch made ready to ring: its text read, its method imported and its calls worked out,
// every block of changes worked out for the stage, and every name checked.

#include "touch/Calls.h"
#include "touch/Change.h"
#include "touch/TouchText.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

// Brings the method `name` ("Plain Bob", "plain-bob") at `stage` with its calls, or says why
// not in `error` ("not rung on 3 bells").
using Importer = std::function<std::optional<MethodCalls>(const std::string& name, int stage,
                                                          std::string& error)>;

// One call of a course of calling positions: "sW" → {'s', 'W'}.
struct PositionCall {
    char symbol = '-';
    char position = 'H';
};

// What a piece of a touch rings, with everything a name refers to worked out.
struct Step {
    enum class Kind { Sequence, Repeat, Changes, Lead, Course, Definition };
    Kind kind = Kind::Sequence;
    Position at;
    int count = 1;                    // Repeat
    std::vector<Change> changes;      // Changes
    char call = 0;                    // Lead: 0 plain, '-' bob, 's' single
    std::vector<PositionCall> course; // Course
    std::size_t definition = 0;       // Definition: index into Touch::steps
    std::vector<Step> children;       // Sequence, Repeat
};

struct Touch {
    int stage = 0;
    int extents = 1;
    std::optional<std::int64_t> rows;
    Position rowsAt;
    std::optional<MethodCalls> method; // the imported method
    std::vector<Step> definitions;     // one for each definition, in the order written
    Step prove;                        // what is proved
};

// The touch of `text`, or the first error with its place.
std::optional<Touch> MakeTouch(std::string_view text, const Importer& importer, TextError& error);

// The place of the observation bell (the heaviest) that calling position `position` names on
// `stage` bells, for a call whose last change is `last`; 0 for a letter that is no position.
int PositionPlace(char position, int stage, const Change& last);

} // namespace touch

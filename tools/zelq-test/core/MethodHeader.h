#pragma once

// A method's header read as the interpreter reads it: the stages its alternatives allow, and
// the place where it fails to close. The interpreter itself keeps only the alternative it read
// last, and a header without its ")" sends it on to the next ")" anywhere in the text, so a
// missing bracket surfaces later as some other error; the workbench uses this to say why.
//
//   ReadHeaderStages("@(\"Bob\", 4, ~, 2 | 5, 9, 2)") → ranges {4, −1, 2} and {5, 9, 2}
//   DescribeStages(those ranges)                      → "4, 6, 8 … or 5, 7 and 9"

#include <string>
#include <string_view>
#include <vector>

namespace zelqtest {

// One header alternative: `from`, `to` (−1 for "~", no top) and `step` (0 for every stage).
struct StageRange {
    int from = 0;
    int to = -1;
    int step = 0;
    bool operator==(const StageRange&) const = default;
};

struct HeaderStages {
    bool read = false;              // every alternative was read to its stage step
    std::vector<StageRange> ranges; // in the order written
    int unclosedAt = -1; // byte offset just after the last stage step when neither "|" nor ")"
                         // follows it there; −1 when the header closes
};

// The header at the start of `text`, blanks and line ends allowed anywhere, numbers read as the
// interpreter reads them. Not `read` when the text has no header or an alternative the
// interpreter refuses (its own error then says why).
HeaderStages ReadHeaderStages(std::string_view text);

// Whether some range allows `stage`.
bool AllowsStage(const std::vector<StageRange>& ranges, int stage);

// The stages in ringers' counting of bells: "6", "4, 6, 8 …", "5 or more", "4, 6, 8, 10 and
// 12", "4, 6, 8 … 40"; alternatives joined with "or".
std::string DescribeStages(const std::vector<StageRange>& ranges);

} // namespace zelqtest

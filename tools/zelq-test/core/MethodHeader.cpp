/*
 * Reads the stage alternatives of a method header after removing the blanks the interpreter
 * strips. For each kept character it also keeps the byte offset, so a place in the stripped text
 * can be reported in the source. ReadHeaderStages walks the header with Stripped's Find and
 * Integer and stops with read false at the first alternative it refuses. AllowsStage tests one
 * stage against the collected ranges, and DescribeStages turns them into text through
 * DescribeRange and JoinWithAnd.
 */
#include "tools/zelq-test/core/MethodHeader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zelqtest {

namespace {

bool IsBlank(char c) {
    return c == '\r' || c == '\n' || c == ' ' || c == '\t'; // what the interpreter strips
}

// The text without blanks, with each character's byte offset in the original.
struct Stripped {
    std::string text;
    std::vector<int> offsets;

    // Offsets are kept as int, so the scan stops at INT_MAX bytes.
    explicit Stripped(std::string_view source) {
        for (std::size_t i = 0; i < source.size() && i < INT_MAX; ++i) {
            if (!IsBlank(source[i])) {
                text += source[i];
                offsets.push_back(static_cast<int>(i));
            }
        }
    }
    std::size_t Find(char c, std::size_t from) const {
        return from >= text.size() ? std::string::npos : text.find(c, from);
    }
    // Optional sign and digits, as the C library reads them; 0 when there is no number.
    int Integer(std::size_t pos, std::size_t* end = nullptr) const {
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negative = text[pos++] == '-';
        // The value is capped at INT_MAX + 1 while digits are read, so a long digit run cannot
        // overflow. The final clamp gives INT_MAX for any large positive number and INT_MIN for
        // "-2147483648" or less. A lone sign reads as 0, with *end just after the sign.
        long long value = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
            value = std::min(value * 10 + (text[pos] - '0'), 1LL + INT_MAX);
        if (end)
            *end = pos;
        return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
    }
};

constexpr std::size_t kNone = std::string::npos;

int Step(const StageRange& range) {
    // A step of 0 allows every stage, which counts the same as a step of 1.
    return range.step > 0 ? range.step : 1;
}

// Gives "a", "a and b" or "a, b and c".
std::string JoinWithAnd(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    return text;
}

std::string DescribeRange(const StageRange& range) {
    const std::int64_t step = Step(range);
    if (range.to < 0) {
        if (step == 1)
            return std::to_string(range.from) + " or more";
        return std::to_string(range.from) + ", " + std::to_string(range.from + step) + ", " +
               std::to_string(range.from + 2 * step) + " …";
    }
    // Only whole steps are counted, so a top that the steps miss is not shown: 4, 9, 2 gives count
    // 3 and last 8. More than five stages are shortened (4, 40, 2 gives "4, 6, 8 … 40"); five or
    // fewer are listed.
    const std::int64_t count = (static_cast<std::int64_t>(range.to) - range.from) / step + 1;
    const std::int64_t last = range.from + (count - 1) * step;
    if (count > 5)
        return std::to_string(range.from) + ", " + std::to_string(range.from + step) + ", " +
               std::to_string(range.from + 2 * step) + " … " + std::to_string(last);
    std::vector<std::string> stages;
    for (std::int64_t k = 0; k < count; ++k)
        stages.push_back(std::to_string(range.from + k * step));
    return JoinWithAnd(stages);
}

} // namespace

HeaderStages ReadHeaderStages(std::string_view source) {
    HeaderStages header;
    const Stripped s(source);
    // Anything but "@" as the first non-blank character means there is no header, and read stays
    // false.
    if (s.text.empty() || s.text[0] != '@')
        return header;
    // @("Name", then min,max,step alternatives split by "|" and closed by ")".
    std::size_t pos = s.Find('(', 0);
    // The name runs to its second quote, so commas or brackets inside the name never start an
    // alternative.
    pos = pos == kNone ? kNone : s.Find('"', pos);
    pos = pos == kNone ? kNone : s.Find('"', pos + 1);
    pos = pos == kNone ? kNone : s.Find(',', pos);
    while (pos != kNone) {
        StageRange range;
        range.from = s.Integer(pos + 1);
        // Each refusal returns with read false; alternatives already pushed stay in ranges.
        if (range.from <= 0)
            return header;
        pos = s.Find(',', pos + 1);
        if (pos == kNone)
            return header;
        range.to = s.Integer(pos + 1);
        // A "~" reads as 0, so a top of 0 or below is taken as "no top" only when a "~" follows
        // somewhere after the comma.
        if (range.to <= 0) {
            pos = s.Find('~', pos);
            if (pos == kNone)
                return header;
            range.to = -1;
        } else if (range.to < range.from) {
            return header;
        }
        pos = s.Find(',', pos + 1);
        if (pos == kNone)
            return header;
        std::size_t end = 0;
        range.step = s.Integer(pos + 1, &end);
        if (range.step < 0)
            return header;
        header.ranges.push_back(range);
        // A "|" starts the next alternative, whose first stage is read from just after it.
        if (end < s.text.size() && s.text[end] == '|') {
            pos = end;
            continue;
        }
        header.read = true;
        if (end >= s.text.size() || s.text[end] != ')')
            header.unclosedAt = end == 0 ? 0 : s.offsets[end - 1] + 1; // just after the step
        return header;
    }
    return header;
}

bool AllowsStage(const std::vector<StageRange>& ranges, int stage) {
    return std::any_of(ranges.begin(), ranges.end(), [stage](const StageRange& range) {
        return stage >= range.from && (range.to < 0 || stage <= range.to) &&
               (range.step <= 0 || (stage - range.from) % range.step == 0);
    });
}

std::string DescribeStages(const std::vector<StageRange>& ranges) {
    std::string text;
    for (const StageRange& range : ranges)
        text += (text.empty() ? "" : " or ") + DescribeRange(range);
    return text;
}

} // namespace zelqtest

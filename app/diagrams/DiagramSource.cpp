/*
 * Builds the DiagramSource a diagram is drawn from, either from a method's plain course or from a
 * touch already rung, and fills in what a ringer expects without asking: the hunt bells, the bell
 * to follow, where to rule off, the title with its stage name, and sketches of the bob and single.
 * PlainCourseSource and TouchSource produce the source; ApplyOptions then lays the command line's
 * or dialog's choices over those defaults. Both producers refuse a source longer than kMostRows
 * rows.
 */
#include "diagrams/DiagramSource.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace diagrams {

namespace {

// Indexed by the number of bells; the empty entries for 0 to 2 make StageName fall back to the
// number.
constexpr std::array<std::string_view, 17> kStageNames{
    "",        "",          "",         "Singles",   "Minimus", "Doubles",
    "Minor",   "Triples",   "Major",    "Caters",    "Royal",   "Cinques",
    "Maximus", "Sextuples", "Fourteen", "Septuples", "Sixteen"};

// Example: StageName(8) is "Major"; StageName(20), past the table, is "20".
std::string StageName(int stage) {
    if (stage >= 0 && stage < static_cast<int>(kStageNames.size()) && !kStageNames[stage].empty())
        return std::string(kStageNames[stage]);
    return std::to_string(stage);
}

bool Contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

// Bob "Bob 14", Grandsire's "Single 3.123".
std::string CallLabel(const touch::Call& call) {
    // The name, then the call's changes, the first after a space and the rest joined by dots.
    std::string label = call.name;
    for (std::size_t k = 0; k < call.changes.size(); ++k)
        label += (k == 0 ? " " : ".") + touch::ChangeText(call.changes[k]);
    return label;
}

// Sketches one call from a plain lead: the row before the call where there is one, the call's
// changes, and one row after. Nothing when the call has no place or changes, or would run past the
// lead's end.
std::optional<CallSketch> Sketch(const touch::MethodCalls& method, const touch::Call* call) {
    const int length = static_cast<int>(method.lead.size());
    if (call == nullptr || call->at.empty() || call->changes.empty() || length == 0)
        return std::nullopt;
    const int at = call->at.front();
    const int count = static_cast<int>(call->changes.size());
    if (at < 0 || at + count > length)
        return std::nullopt;
    // The plain lead's rows: `plain[i]` is the row after i changes, and the list has one row more
    // than the lead has changes.
    std::vector<touch::Row> plain{touch::Rounds(method.stage)};
    for (const touch::Change& change : method.lead) {
        plain.push_back(plain.back());
        touch::ApplyChange(change, plain.back());
    }
    CallSketch sketch;
    sketch.label = CallLabel(*call);
    // One row of context before the call, except at the lead's start, where there is none.
    sketch.firstIndex = std::max(at - 1, 0);
    sketch.rows.assign(plain.begin() + sketch.firstIndex, plain.begin() + at + 1);
    for (const touch::Change& change : call->changes) {
        sketch.rows.push_back(sketch.rows.back());
        touch::ApplyChange(change, sketch.rows.back());
    }
    const touch::Row& called = sketch.rows.back();
    const touch::Row& uncalled = plain[static_cast<std::size_t>(at + count)];
    sketch.rows.push_back(called);
    // The row after the call uses the lead's next change; when the call ends at the lead end, the
    // modulo wraps it to the first change of the next lead. Example: a call at 11 with one change
    // in a 12-change lead takes change 0.
    touch::ApplyChange(method.lead[static_cast<std::size_t>((at + count) % length)],
                       sketch.rows.back());
    // The bells the call moves: those standing elsewhere than they would in the plain lead at the
    // same row. The bells are recorded, not the places, then sorted.
    for (std::size_t k = 0; k < called.size(); ++k)
        if (called[k] != uncalled[k])
            sketch.bells.push_back(called[k]);
    std::sort(sketch.bells.begin(), sketch.bells.end());
    return sketch;
}

std::vector<CallSketch> Sketches(const touch::MethodCalls& method) {
    std::vector<CallSketch> sketches;
    // The bob first, then the single; a method lacking either, or with one that cannot be
    // sketched, just has fewer sketches.
    for (const char symbol : {'-', 's'})
        if (auto sketch = Sketch(method, method.Find(symbol)))
            sketches.push_back(std::move(*sketch));
    return sketches;
}

// The first lead head's bells in place: the hunt bells, counted from rows already rung.
std::vector<int> HuntsFromRows(const std::vector<touch::Row>& rows, int leadLength) {
    std::vector<int> hunts;
    // Too few rows to reach the first lead head leaves no hunt bells.
    if (leadLength <= 0 || rows.size() <= static_cast<std::size_t>(leadLength))
        return hunts;
    const touch::Row& head = rows[static_cast<std::size_t>(leadLength)];
    for (std::size_t k = 0; k < head.size(); ++k)
        if (head[k] == rows.front()[k])
            hunts.push_back(head[k]);
    return hunts;
}

} // namespace

std::int64_t DiagramSource::Leads() const {
    // A source's row count is one more than its changes, so 33 rows are 32 changes.
    const auto changes = static_cast<std::int64_t>(rows.empty() ? 0 : rows.size() - 1);
    if (leadLength <= 0)
        return changes > 0 ? 1 : 0;
    // Leads round up: with a lead of 16, 32 changes are 2 leads and 33 changes are 3.
    return (changes + leadLength - 1) / leadLength;
}

// A bell back in its own place at the lead head is a hunt bell; bells and places are both counted
// from 0 here.
std::vector<int> HuntBells(const std::vector<touch::Change>& lead, int stage) {
    const touch::Row head = touch::LeadHead(lead, stage);
    std::vector<int> hunts;
    for (std::size_t k = 0; k < head.size(); ++k)
        if (head[k] == k)
            hunts.push_back(static_cast<int>(k));
    return hunts;
}

// The first bell, counted from 0, whose place appears in the lead end change and is not a hunt
// bell's. Example: a lead end of places 1 and 2 with bell 0 hunting gives bell 1. Failing that the
// first bell that does not hunt, and 0 when every bell hunts.
int DefaultFollowed(const std::vector<touch::Change>& lead, int stage) {
    const std::vector<int> hunts = HuntBells(lead, stage);
    const auto hunts_ = [&](int bell) {
        return std::find(hunts.begin(), hunts.end(), bell) != hunts.end();
    };
    if (!lead.empty())
        for (const int place : lead.back())
            if (place >= 1 && place <= stage && !hunts_(place - 1))
                return place - 1; // at rounds, bell p stands in place p
    for (int bell = 0; bell < stage; ++bell)
        if (!hunts_(bell))
            return bell;
    return 0;
}

RuleOff DefaultRuleOff(const touch::MethodCalls& method) {
    const int length = static_cast<int>(method.lead.size());
    // Methods with these words in their title rule off every 4 rows, from row 4.
    if (Contains(method.title, "Surprise") || Contains(method.title, "Delight") ||
        Contains(method.title, "Treble Bob"))
        return {4, 4};
    // In a method rung in pieces, ruling off after the first call's last change, then every piece:
    // a bob at 3 with one change in pieces of 6 gives {4, 6}. With no placed bob or single, each
    // piece.
    if (method.pieces > 1 && length > 0) {
        for (const char symbol : {'-', 's'}) {
            const touch::Call* call = method.Find(symbol);
            if (call != nullptr && !call->at.empty())
                return {call->at.front() + static_cast<int>(call->changes.size()),
                        method.PieceLength()};
        }
        return {method.PieceLength(), method.PieceLength()};
    }
    // Otherwise once a lead, never less than every row.
    return {std::max(length, 1), std::max(length, 1)};
}

std::string TitleWithStage(const std::string& title, int stage) {
    const std::string name = StageName(stage);
    // A title that already ends with the stage name is kept as it is; an empty title becomes the
    // name alone.
    if (title.size() >= name.size() && title.ends_with(name))
        return title;
    return title.empty() ? name : title + " " + name;
}

// The places, counted from 1, where the same bell stands in both rows, in the change notation's
// text.
std::string ChangeBetween(const touch::Row& before, const touch::Row& after) {
    touch::Change places;
    for (std::size_t k = 0; k < before.size() && k < after.size(); ++k)
        if (before[k] == after[k])
            places.push_back(static_cast<int>(k) + 1);
    return touch::ChangeText(places);
}

std::optional<DiagramSource> PlainCourseSource(const touch::MethodCalls& method,
                                               std::string& error) {
    // A lead with no changes would never come round, and a stage of 0 has no bells.
    if (method.lead.empty() || method.stage <= 0) {
        error = "its lead has no changes";
        return std::nullopt;
    }
    // Past the last bell symbol a row would print blanks.
    if (method.stage > touch::kMaxStage) {
        error = "a diagram shows at most " + std::to_string(touch::kMaxStage) + " bells, not " +
                std::to_string(method.stage);
        return std::nullopt;
    }
    DiagramSource source;
    source.title = TitleWithStage(method.title, method.stage);
    source.stage = method.stage;
    source.leadLength = static_cast<int>(method.lead.size());
    source.huntBells = HuntBells(method.lead, method.stage);
    source.followed = {DefaultFollowed(method.lead, method.stage)};
    source.ruleOff = DefaultRuleOff(method);
    source.sketches = Sketches(method);
    const touch::Row rounds = touch::Rounds(method.stage);
    source.rows.push_back(rounds);
    // Adds a whole lead at a time until a lead head is rounds, so the last row repeats the first.
    // The length is checked only after each lead, so the loop stops even for a lead that never
    // comes round.
    do {
        for (const touch::Change& change : method.lead) {
            source.rows.push_back(source.rows.back());
            touch::ApplyChange(change, source.rows.back());
        }
        if (static_cast<std::int64_t>(source.rows.size()) > kMostRows) {
            error = "its plain course is longer than " + std::to_string(kMostRows) + " rows";
            return std::nullopt;
        }
    } while (source.rows.back() != rounds);
    return source;
}

// The touch's rows, row 0 to its last, with the same defaults taken from `method` when one is
// given with a lead.
std::optional<DiagramSource> TouchSource(const touch::RungTouch& rung,
                                         const touch::MethodCalls* method, std::string& error) {
    DiagramSource source;
    source.stage = rung.stage;
    const std::int64_t changes = rung.Changes();
    // Cut short, the diagram would still carry the full length in its title.
    if (changes + 1 > kMostRows) {
        error = "the touch is longer than " + std::to_string(kMostRows) + " rows (" +
                std::to_string(changes) + " changes)";
        return std::nullopt;
    }
    // One row more than the changes, so the closing row is included.
    for (std::int64_t row = 0; row <= changes; ++row)
        source.rows.push_back(rung.RowAt(row));
    if (method != nullptr && !method->lead.empty()) {
        source.title = std::to_string(changes) + " " + TitleWithStage(method->title, rung.stage);
        source.leadLength = static_cast<int>(method->lead.size());
        source.huntBells = HuntBells(method->lead, rung.stage);
        source.followed = {DefaultFollowed(method->lead, rung.stage)};
        source.ruleOff = DefaultRuleOff(*method);
        source.sketches = Sketches(*method);
    } else {
        // Changes without a method: columns of two courses of plain hunt's length.
        source.title = std::to_string(changes) + " " + TitleWithStage("", rung.stage);
        // Without a method a lead is taken as twice the stage, and the hunt bells as those back in
        // place after that many changes.
        source.leadLength = std::max(2 * rung.stage, 2);
        source.huntBells = HuntsFromRows(source.rows, source.leadLength);
        source.followed = {source.stage > 1 ? 1 : 0};
        source.ruleOff = {source.leadLength, source.leadLength};
    }
    for (const touch::CallMark& call : rung.calls) {
        // Each call's symbol, then either its position letter or the lead it ends, counted from 1.
        // Example: with leads of 16, a call whose last row is 16 is in lead 1, and one ending at
        // row 32 in lead 2.
        CallNote note{call.lastRow, call.symbol == '-' ? "\u2013" : "s"};
        if (call.position != 0)
            note.tag += call.position;
        else
            note.tag += std::to_string((call.lastRow - 1) / source.leadLength + 1);
        source.calls.push_back(std::move(note));
    }
    return source;
}

// Puts the user's choices over the source's defaults, after it is made.
void ApplyOptions(DiagramSource& source, const std::vector<int>& followFromOne,
                  const DiagramOptions& options) {
    // A given list of bells replaces the followed bells entirely, turning them from counting from
    // 1 to counting from 0. Numbers outside 1 to the stage are dropped, so a list of only those
    // leaves no followed bell.
    if (!followFromOne.empty()) {
        source.followed.clear();
        for (const int bell : followFromOne)
            if (bell >= 1 && bell <= source.stage)
                source.followed.push_back(bell - 1);
    }
    // The rule-off and the title are replaced only when given; an empty title keeps the source's
    // own.
    if (options.ruleOff)
        source.ruleOff = *options.ruleOff;
    if (!options.title.empty())
        source.title = options.title;
}

} // namespace diagrams

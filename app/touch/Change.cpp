/*
 * Turns place notation into changes and rings them on rows. ParseBlock and FromChangeList read the
 * two written forms and pass each change through MakeChange, which sorts its places, adds the
 * implied external ones and refuses places that make no change on the stage. ApplyChange swaps a
 * row's bells by those places. Errors come back in a caller's string that is empty on success.
 */
#include "touch/Change.h"

#include "common/Bells.h"

#include <algorithm>
#include <utility>

namespace touch {

Row Rounds(int stage) {
    // A negative stage gives an empty row.
    Row row(static_cast<std::size_t>(std::max(stage, 0)));
    for (std::size_t k = 0; k < row.size(); ++k)
        row[k] = static_cast<unsigned char>(k);
    return row;
}

void ApplyChange(const Change& change, Row& row) {
    const std::size_t stage = row.size();
    std::size_t made = 0; // next place of `change` not yet passed
    std::size_t k = 0;
    // A place made at k + 1 keeps that bell and moves on one; otherwise bells k and k + 1 swap and
    // both are passed, and a last lone bell stays. `made` only moves forward, so `change` must be
    // sorted. Example: {1, 4} on 6 turns rounds into 132465.
    while (k + 1 < stage) {
        while (made < change.size() && static_cast<std::size_t>(change[made]) < k + 1)
            ++made;
        if (made < change.size() && static_cast<std::size_t>(change[made]) == k + 1) {
            ++k; // a place made: the bell stays
            continue;
        }
        std::swap(row[k], row[k + 1]);
        k += 2;
    }
}

std::string RowText(const Row& row) {
    std::string text;
    text.reserve(row.size());
    for (const unsigned char bell : row)
        text += bells::kSymbols[bell];
    return text;
}

std::string ChangeText(const Change& change) {
    if (change.empty())
        return "x";
    std::string text;
    for (const int place : change)
        text += bells::kSymbols[static_cast<std::size_t>(place - 1)];
    return text;
}

Change MakeChange(std::vector<int> places, int stage, std::string& error) {
    error.clear();
    // Sorting and dropping duplicates make "41" and "144" both give {1, 4}.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    // No places is a cross, allowed only on an even stage; the empty result comes back either way,
    // and `error` tells the two cases apart.
    if (places.empty()) {
        if (stage % 2 != 0)
            error = "a cross is not a change on an odd number of bells";
        return places;
    }
    // The error names the end that is out of range: the highest place when it is past the stage,
    // else the lowest.
    if (places.front() < 1 || places.back() > stage) {
        error = "place " + std::to_string(places.back() > stage ? places.back() : places.front()) +
                " is not a place on " + std::to_string(stage) + " bells";
        return {};
    }
    // Bells below the first place swap in pairs: an odd number of them leaves the treble's
    // place made, and likewise above the last.
    if ((places.front() - 1) % 2 != 0)
        places.insert(places.begin(), 1);
    if ((stage - places.back()) % 2 != 0)
        places.push_back(stage);
    // Bells between two made places must swap in pairs. {1, 3} on 6 leaves place 2 alone and is
    // refused; {1, 4} leaves two bells and passes.
    for (std::size_t k = 1; k < places.size(); ++k) {
        if ((places[k] - places[k - 1] - 1) % 2 != 0) {
            error = "places " + ChangeText({places[k - 1]}) + " and " + ChangeText({places[k]}) +
                    " leave an odd number of bells between them";
            return {};
        }
    }
    return places;
}

namespace {

// The place a bell symbol names, from 1, or 0.
int PlaceOf(char c) {
    const std::size_t found = bells::kSymbols.find(c);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool IsCross(char c) {
    return bells::kCrossSymbols.find(c) != std::string_view::npos;
}

} // namespace

// Places gather into an open change that a "." or a cross closes, and a cross is also a change of
// its own. A place past the stage is caught here, so `errorAt` is that character; MakeChange's
// errors point at the start of their change.
std::vector<Change> ParseBlock(std::string_view text, int stage, bool palindrome,
                               std::string& error, std::size_t& errorAt) {
    error.clear();
    errorAt = 0;
    std::vector<Change> changes;
    std::vector<int> places;
    std::size_t start = 0; // where the change being read began
    bool open = false;
    bool afterCross = false; // "x." is as good as "x"
    // Does nothing when no change is open, which is what lets "x." pass.
    const auto close = [&] {
        if (!open)
            return true;
        open = false;
        changes.push_back(MakeChange(places, stage, error));
        places.clear();
        if (!error.empty()) {
            errorAt = start;
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool cross = IsCross(c);
        if (c == '.') {
            // A "." with nothing before it, as at the start or in "..", is refused unless a cross
            // came just before.
            if (!open && !afterCross) {
                error = "a place expected";
                errorAt = i;
                return {};
            }
            if (!close())
                return {};
        } else if (cross) {
            if (!close())
                return {};
            start = i;
            open = true; // an empty change: the cross
            if (!close())
                return {};
        } else if (const int place = PlaceOf(c); place != 0) {
            if (!open) {
                open = true;
                start = i;
            }
            if (place > stage) {
                error = "place " + std::string(1, c) + " is not a place on " +
                        std::to_string(stage) + " bells";
                errorAt = i;
                return {};
            }
            places.push_back(place);
        } else {
            error = "\"" + std::string(1, c) + "\" is not a place";
            errorAt = i;
            return {};
        }
        afterCross = cross;
    }
    // A final "." is refused even after a cross.
    if (!text.empty() && text.back() == '.') {
        error = "a place expected";
        errorAt = text.size();
        return {};
    }
    if (!close())
        return {};
    if (changes.empty()) {
        error = "a change expected";
        errorAt = 0;
        return {};
    }
    if (palindrome) {
        // Every change but the last is appended in reverse: x, 14, x becomes x, 14, x, 14, x, so n
        // changes give 2n − 1.
        const std::vector<Change> back(changes.rbegin() + 1, changes.rend());
        changes.insert(changes.end(), back.begin(), back.end());
    }
    return changes;
}

// A 0 opens a change with no places, a cross. A -1 with nothing open adds nothing, values after -2
// are ignored, and a change still open when the list runs out is not kept.
std::vector<Change> FromChangeList(const std::vector<int>& list, int stage, std::string& error) {
    error.clear();
    std::vector<Change> changes;
    std::vector<int> places;
    bool open = false;
    for (const int value : list) {
        if (value == -1 || value == -2) {
            if (open) {
                changes.push_back(MakeChange(places, stage, error));
                if (!error.empty())
                    return {};
            }
            places.clear();
            open = false;
            if (value == -2)
                break;
            continue;
        }
        open = true;
        if (value != 0)
            places.push_back(value);
    }
    return changes;
}

} // namespace touch

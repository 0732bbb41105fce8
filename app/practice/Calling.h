#pragma once

// What the conductor says in a practice, and at which row: a call from the keyboard at the
// handstroke a whole pull before the change it alters (at once, when pressed later than that),
// a touch's words as its own script has them from Go, and "That's all" and "Stand" as they
// are pressed. Rows are the practice's, counted from 1, the first row struck.
//
//   CCalling calling;
//   calling.KeyboardCall(bobAtRow36);   // "Bob" at row 33
//   calling.Due(32);                    // nothing yet
//   calling.Due(33);                    // {"Bob", 33}: said now, and never again

#include "touch/Conductor.h"
#include "touch/RungTouch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace practice {

class CCalling {
public:
    // A keyboard call set to take effect at `call.firstRow`: its word a whole pull before.
    void KeyboardCall(const touch::CallMark& call);
    // The keyboard call pressed again before its lead end: its word, if not yet said, is not.
    void KeyboardCallCancelled();
    // The touch rung from Go, its rounds row `goRow`: its script, row for row.
    void TouchFrom(const touch::RungTouch& touch, std::int64_t goRow);
    // `word` at row `row`: "That's all" and "Stand" said as they are pressed.
    void SayAt(std::string word, std::int64_t row);

    // The words due once row `row` is reached and not said yet, in the order spoken; they are
    // taken, so each is said once.
    std::vector<touch::SpokenCall> Due(std::int64_t row);

private:
    struct Waiting {
        touch::SpokenCall said;
        bool keyboard = false; // a keyboard call's word, dropped when the call is cancelled
    };
    void Add(Waiting waiting);

    std::vector<Waiting> m_waiting; // by row
};

} // namespace practice

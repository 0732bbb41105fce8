#pragma once

// A practice: the computer rings every bell but the ringer's, on the rhythm of the peal speed,
// and the ringer's key presses strike theirs. Time is in milliseconds on one clock from the
// start of ringing; the caller hands in every event with its time, in order, and sounds what
// comes back. Nothing here knows of keys, windows or sound.
//
// Wait for me (the default): when the ringer's blow is due and not struck, the bells after it
// hold; the press strikes it and the rest carry on at the rhythm from there. The bells' wait is
// never the ringer's error: their first blow starts the clock, and a later blow is late at most
// by when the next bell would have struck. Keep going: the rhythm never waits, and a blow not
// struck by half way to the ringer's next is missed; those that pass before the ringer's first
// strike are not yet ringing, and no blows at all.
//
//   CPracticeEngine engine(setup);          // rounds, the ringer on the 2nd
//   for (Strike s : engine.RunTo(1000))     // the other bells due by 1 s
//       Sound(s);
//   engine.Press(0, 1030);                  // the 2nd struck at 1,030 ms, scored
//   engine.Go(1200);                        // the method from the next handstroke

#include "practice/RowSource.h"
#include "practice/Score.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace practice {

inline constexpr int kLeadInBlows = 1; // silence before the first row's gap, blows

struct Setup {
    int stage = 6;
    std::vector<int> bells;                   // the ringer's, from 0: one, or two for handbells
    bool keepGoing = false;                   // the rhythm never waits
    double blowMs = 329.67;                   // from one blow to the next
    double gapBlows = 1;                      // silence before each handstroke row, blows
    std::optional<touch::MethodCalls> method; // rung after Go
    std::optional<touch::RungTouch> touch;    // rung after Go instead, when given
};

// A bell sounding.
struct Strike {
    int bell = 0;
    double ms = 0;
    bool ringers = false; // struck by the ringer's key
};

class CPracticeEngine {
public:
    explicit CPracticeEngine(Setup setup);

    // The other bells' blows that fall by `ms`, in order; the ringer's blows passed in keep
    // going are opened, and missed once their time is over.
    std::vector<Strike> RunTo(double ms);

    // The ringer's key `which` (0 the first bell, 1 the second) pressed at `ms`: their bell
    // struck at once, scored against the blow it is nearest to coming. Nothing after Stand, or
    // for a key with no bell.
    std::optional<Strike> Press(int which, double ms);

    void Go(double ms);                      // the method at the next handstroke
    CallAnswer Call(char symbol, double ms); // a bob or single from the keyboard
    void ThatsAll(double ms);                // rounds when they next come
    // Stop: at once when the bells wait for the ringer, else after the row being rung.
    void Stand(double ms);
    void StopNow(double ms); // stood as it is, mid-row: the ringer left

    // When the next of the other bells falls: infinity while waiting for the ringer, or stood.
    double NextDueMs() const;
    bool Waiting() const; // the ringer's blow is next, and the rest hold for it
    // When key `which`'s next blow falls on the rhythm if nobody waits: a blow passed in keep
    // going and not struck, else the next ahead. Nothing when stood or past the rows made.
    std::optional<double> DueMs(int which) const;
    bool Stood() const { return m_stood; }
    double StoodMs() const { return m_stoodMs; }

    const std::vector<Blow>& Blows() const { return m_blows; }
    const CRowSource& Rows() const { return m_rows; }
    const Setup& Settings() const { return m_setup; }
    std::int64_t RowNow() const { return m_row; } // the row of the next blow
    int PlaceNow() const { return m_place; }
    double CursorMs() const { return m_slotMs; } // when that blow falls, waited for or not

private:
    int Ringer(int bell) const; // the key that rings `bell`, or −1
    int BellAtCursor() const;
    void Advance();
    void EnterRow();
    void CloseMissed(double ms);
    void StandNow(double ms);
    template <typename Pred>
    void EraseBlows(Pred gone);                          // the open blows' indices kept true
    double GapBefore(std::int64_t row, int place) const; // ms from the blow before
    double GapAfter(std::int64_t row, int place) const;  // ms to the blow after
    // Where a blow the bells waited for, struck at `ms`, is counted due.
    double DueAfterWait(const Blow& blow, double ms) const;
    // Key `which`'s next blow not struck, from the cursor on: its row, place and time.
    bool FindNext(int which, std::int64_t& row, int& place, double& expected) const;
    Blow MakeBlow(std::int64_t row, int place, double expectedMs) const;
    void Score(Blow& blow, double ms) const;

    Setup m_setup;
    CRowSource m_rows;
    std::int64_t m_row = 1;      // the next blow: its row…
    int m_place = 0;             // …its place…
    double m_slotMs = 0;         // …and when it falls
    std::int64_t m_standRow = 0; // the handstroke ringing stops before; 0 none
    bool m_stood = false;
    double m_stoodMs = 0;
    bool m_rung = false; // the ringer has struck a blow
    std::vector<Blow> m_blows;
    std::vector<std::size_t> m_open[2];             // keep going: passed, not yet struck
    std::set<std::pair<std::int64_t, int>> m_early; // blows struck before their turn
};

} // namespace practice

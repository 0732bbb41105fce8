#pragma once

// What a method text rings, worked out without any window: the result for one stage with the
// loader's fallback to a lower stage, the rows of the first lead, the plain course and its
// picture, and one row of the stages table. Everything runs through the program's own models
// (CPlaceNotation for loading, CBraid for ringing and colouring), so what the workbench shows is
// what Vantrel rings and draws. Failures are results: nothing here throws.
//
//   CMethodBench bench;                         // a braid over the user's colour settings
//   MethodResult r = bench.Run(text, 6);        // plain-bob.zelq → r.notation "x16x16x16x16x16x12"
//   LeadWalk lead = bench.WalkFirstLead();      // lead.leadHead "135264", lead.leads 5

#include "braid/Braid.h"
#include "platform/drawing/DrawingSurface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelqtest {

inline constexpr int kLowestStage = 2;   // stages the workbench offers, lowest …
inline constexpr int kHighestStage = 99; // … and highest
inline constexpr std::int64_t kMaxCourseRows =
    1'000'000;                                   // a longer plain course "does not come round"
inline constexpr int kPictureChanges = 1200;     // changes the course picture shows at most
inline constexpr int kMaxListedChanges = 5000;   // changes of a lead kept with their rows
inline constexpr int kMaxWalkedChanges = 50'000; // a longer lead is listed in part, not rung
inline constexpr std::uint32_t kDarkLine = 0x00000000;  // the treble's line on a light treble
inline constexpr std::uint32_t kLightLine = 0x00FFFFFF; // and on a dark one

// The result for one requested stage, as Vantrel's loading gets it.
struct MethodResult {
    int requested = 0;    // the stage asked for
    int stage = 0;        // the stage that rings (lower when the header refused the one asked)
    bool ok = false;      // some stage rang
    int error = 0;        // interpreter error of the last run when !ok (0 … 14)
    std::string message;  // that error's message from the program's message table
    int errorOffset = -1; // byte offset into the text where scanning stopped; −1 when ok
    std::string notation; // place notation of the stage that rings
    std::string name;     // the method's name from its header
};

// One change of the first lead and the row it leads to.
struct ChangeRow {
    std::string notation;         // the change as place notation: "x", "14", "{1}{36}"
    std::string row;              // the row after it, in bell symbols (numbers above 33 bells)
    bool placeAboveStage = false; // it names a place the stage does not have
    bool unringable = false;      // as written no bell can ring it: places out of order, or a
                                  // bell left lying still that the change does not name
};

// The first lead and what follows from its lead head.
struct LeadWalk {
    std::string rounds;             // the row before the first change
    std::vector<ChangeRow> changes; // the lead's changes in order, the first kMaxListedChanges
    std::int64_t leadLength = 0;    // changes in the lead, listed or not
    bool tooLong = false;           // more than kMaxWalkedChanges: no lead head, no course
    std::string leadHead;           // the row after the last change
    std::int64_t leads = 0;         // leads in the plain course: the lead head's order
    std::int64_t courseLength = 0;  // rows in the plain course: leads × lead length
    bool comesRound = false;        // the course is back in rounds within kMaxCourseRows
};

// One row of the stages table: the method run for exactly `stage` bells, as the zelq tool runs
// it (no fallback).
struct StageRow {
    int stage = 0;
    bool accepted = false;         // the interpreter wrote notation for this stage
    int error = 0;                 // its error when refused
    std::string message;           // that error's message
    std::int64_t leadLength = 0;   // changes in a lead
    std::string leadHead;          // the row after the first lead
    std::int64_t courseLength = 0; // rows in the plain course
    bool comesRound = false;       // within kMaxCourseRows
};

// The plain course drawn by the braid model: changes top to bottom, the treble's path marked
// by a line in the middle of its band.
struct CoursePicture {
    CDrawingSurface surface; // logical rows top first; empty when nothing rang
    int zoom = 0;            // band width and change height, in pixels
    int changes = 0;         // changes drawn (the course, cut at kPictureChanges)
};

class CMethodBench {
public:
    // Runs `text` for `stage` bells, falling back as Vantrel's loader does. Later walks and
    // pictures are of this run while it succeeded.
    MethodResult Run(std::string_view text, int stage);

    // The first lead of the last successful Run; empty when it failed.
    LeadWalk WalkFirstLead();

    // The plain course of the last successful Run, drawn with the user's colours at `zoom`.
    CoursePicture DrawCourse(int zoom);

    // `text` run for exactly `stage` bells.
    StageRow TableRow(std::string_view text, int stage);

private:
    bool Restart();                       // the last successful run again, back in rounds
    std::string RowText() const;          // the braid's current row in bell symbols
    std::vector<int> Permutation() const; // the braid's current row as bells from 0
    std::uint32_t TrebleColour() const;   // the treble's band colour, 0x00BBGGRR

    std::string m_text;               // the text of the last Run, as loaded
    int m_requested = 0;              // the stage it asked for
    bool m_bLoaded = false;           // the last Run rang
    std::int64_t m_courseLength = -1; // rows of its plain course; −1 until its lead is walked
    CBraid m_braid;                   // loads, rings and colours the method
};

// Splits a change list into its changes, as the braid's walk takes them: a cross is {0}, and a
// list of −2 alone is one empty change (a full cross). "x14" → {{0}, {1, 4}}.
std::vector<std::vector<int>> SplitChanges(const std::vector<int>& changes);

// The change's places as notation: {0} → "x", {1, 4} → "14", {1, 36} → "{1}{36}".
std::string ChangeNotation(const std::vector<int>& places, const std::string& bells);

// Whether the change names a place above `stage`, and whether as written it cannot be rung.
void CheckChange(const std::vector<int>& places, int stage, bool& aboveStage, bool& unringable);

// The byte offset in `source` of index `strippedPos` of the text with its blanks (spaces, tabs,
// carriage returns and line feeds) removed; the end of `source` past the stripped text.
// "@ (x" with 2 → 3.
int SourceOffset(std::string_view source, int strippedPos);

// Leads until a lead head comes back to rounds: the order of the permutation `leadHead`, which
// gives each position's bell counted from 0. Saturates at INT64_MAX.
std::int64_t PermutationOrder(const std::vector<int>& leadHead);

} // namespace zelqtest

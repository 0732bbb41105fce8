#pragma once

// The braid model: a colour band for every bell, moved change by change through the method's
// change list and drawn as a braid that scrolls up a drawing surface. It knows nothing of
// windows; the view and the headless modes hand it a CDrawingSurface.
//
//   CBraid braid;                          // reads "Zoom" (writes "12" when it is missing)
//   braid.SetMethod("None", 100, 400);     // zoom 12: 8 bells, every change a cross
//   braid.Step(surface);                   // one change: zoom rows at the bottom, scrolled up

#include "braid/LeadHunts.h"
#include "braid/LeadPlan.h"
#include "braid/TouchOnBraid.h"
#include "braid/follow/FollowSet.h"
#include "braid/follow/RowHistory.h"
#include "notation/PlaceNotation.h"
#include "platform/drawing/BellGlyphs.h"
#include "shell/config/BraidSize.h"
#include "shell/config/Registry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDrawingSurface;

// One position of the row: the colour of the bell standing there and which bell it is.
struct BellColour {
    std::uint32_t colour; // band colour, 0x00BBGGRR
    int bell;             // bell number counted from 0 (0 is the treble)
};

class CBraid {
public:
    static constexpr std::uint32_t kOddStageColour = 0x000000FF; // column right of an odd stage
    static constexpr int kRoundsBeepHz = 1500;                   // beep at a lead end at rounds
    static constexpr int kRoundsBeepMs = 40;                     //
    // The margins beside a braid narrower than its view, until the view gives its own window
    // colour (SetMarginColour): the desktop's usual window grey, as pictures are drawn.
    static constexpr std::uint32_t kMarginColour = 0x00EFEFEF;

    // Opens the model's own configuration store and reads "Zoom" (missing: 12, written back;
    // 0: Fit) and "Bell Numbers". No table and no method until the first rebuild; Step draws
    // nothing before it.
    CBraid();
    CBraid(const CBraid&) = delete;
    CBraid& operator=(const CBraid&) = delete;

    // Selects the method `name` (catalogue entry m_nMethod, or the built-in "None") and
    // rebuilds for a width × height surface. True when it loaded.
    bool SetMethod(const std::string& name, int width, int height);

    // Sizes the model to a width × height surface: the bells "Bells" names, or as many as bands
    // of "Zoom" pixels fit, or 8 when both are Fit (the method's header may lower that); at Zoom
    // Fit the bands share the width (FitBandWidth); a braid narrower than the surface is
    // centred. Colours from the current settings, back to rounds.
    // A stage below the method's lowest is refused: the method is rung on the nearest stage
    // above that it rings instead, and StageRefused says so. A failed load selects "None" (index
    // 0), writes "Method" 0, leaves black bands in their home positions and returns false; showing
    // the error and reloading is the caller's.
    bool Rebuild(int width, int height);
    // The stage the last Rebuild was asked for and the method cannot ring (it rings the
    // nearest above, Bells()); 0 when none was refused.
    int StageRefused() const { return m_nStageRefused; }

    // As Rebuild, keeping the size and zoom, with the method read from the file at `path` for
    // at most `stage` bells instead of from the catalogue. The selected method and "Method" are
    // not changed. For the headless modes.
    bool RebuildFromFile(const std::string& path, int stage);

    // As RebuildFromFile, for the built-in "None" on `stage` bells; selects it.
    bool RebuildNone(int stage);
    // As RebuildFromFile, for a method text already in memory.
    bool RebuildFromText(std::string_view text, int stage);
    // False: the loads give the bands no colours (they stay black), for a model that is only
    // walked. The spectral colours are the larger part of a load's cost. RebuildFromFile and
    // RebuildFromText then read no settings at all: followed bells keep the follow colours and
    // highlights the model read last.
    void SetColourBells(bool colour) { m_bColourBells = colour; }

    // One change: swaps the bands as the change says, draws the new row m_nZoom times at row
    // m_nBottom and scrolls the surface up by one row after each. At a return to rounds with the
    // lead count at the stage or above it beeps when "Beep" is set in m_config, the model's own
    // snapshot. Nothing happens without a method. The walk never leaves the table, whatever the
    // list holds: places above the stage are skipped, negative values end the change, and a
    // cursor past the list's end restarts it.
    void Step(CDrawingSurface& surface);
    // The walk of Step without the drawing: the positions, counters and rounds beep move as
    // Step moves them, and nothing is drawn. False without a method. For whatever needs the
    // rows alone (vantrel --rows, the library's lead heads); Step is this walk plus drawing.
    bool Walk();

    // True when every position holds its own bell.
    bool IsRounds() const;

    // --- The model's state, read through these; the fields below say what each holds ---
    int Bells() const { return m_nBells; }
    int Zoom() const { return m_nZoom; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Bottom() const { return m_nBottom; }
    int Left() const { return m_nLeft; }            // the margin left of the bands, centring them
    bool FitZoom() const { return m_bFitZoom; }     // "Zoom" is Fit: bands fill the width
    int BellsOffered() const { return m_nOffered; } // the stage the last Rebuild asked for
    int MethodIndex() const { return m_nMethod; }
    const std::string& MethodName() const { return m_strMethod; }
    const std::vector<BellColour>& Table() const { return m_table; }
    const CPlaceNotation& Notation() const { return m_notation; }
    std::uint64_t Rebuilds() const { return m_nRebuilds; }

    // The method itself, for those that load into it or clear what a load leaves behind. A
    // load here is not a rebuild: the table and the walker stay as they were.
    CPlaceNotation& Notation() { return m_notation; }

    // Callers set the catalogue index before SetMethod; the model never chooses one itself.
    void SetMethodIndex(int index) { m_nMethod = index; }

    // The surface changed in height alone: the drawing row moves to its new bottom and the
    // method goes on where it was, with no rebuild.
    void SetHeight(int height) {
        m_nHeight = height;
        m_nBottom = height - 1;
    }

    // Draws on at another size without a rebuild: the method, the table and the walker stay
    // as they are, and Step fills zoom rows of the new surface from its bottom row.
    void SetDrawingSize(int zoom, int width, int height) {
        m_nZoom = zoom;
        m_nWidth = width;
        m_nLeft = BandsLeft();
        SetHeight(height);
    }

    // --- Bell numbers (BellNumbers.cpp) ---
    // Each bell's symbol drawn in its band, black or white as reads better on the band's
    // colour and bold for a followed bell, where bands are at least kLeastNumberedBand wide.
    // Read from "Bell Numbers" when the model is made; never written by it. From the next
    // change on.
    bool BellNumbers() const { return m_bNumbers; }
    void SetBellNumbers(bool numbers) { m_bNumbers = numbers; }
    // The margins' colour, 0x00BBGGRR: the window's background behind the braid.
    std::uint32_t MarginColour() const { return m_marginColour; }
    void SetMarginColour(std::uint32_t colour) { m_marginColour = colour; }
    const CBellGlyphs& Glyphs() const { return m_glyphs; } // the numbers' images, for tests

    // Deferred, the rounds beep is not sounded by the walk but kept for TakeRoundsBeep: for a
    // braid drawn ahead of the bells, whose beep belongs to the moment rounds is heard.
    void DeferRoundsBeep(bool defer) { m_bDeferBeep = defer; }
    // True once after a deferred beep came due; cleared by the asking.
    bool TakeRoundsBeep() { return std::exchange(m_bBeepDue, false); }

    // --- Following bells and ruling off leads (BraidFollow.cpp) ---
    static constexpr std::uint32_t kRuleColour = 0x00000000; // the line under each lead end

    // Follows `followed` from the next change on: those of its bells the stage has take their
    // slots' colours ("Follow Colour 1" … 4, else the palette), the rest their own; the treble
    // and tenor highlights win where they name the same bell. Rebuilds keep it, less the bells
    // the new stage lacks. Read from "Follow" when the model is made; never written by it.
    void SetFollowed(const CFollowSet& followed);
    const CFollowSet& Followed() const { return m_followed; }
    // True when the next change starts the list again: the row drawn last ends its lead.
    bool LeadEndsHere() const;
    // The position, from 0, `bell` started the current lead in (before the first change: the
    // rounds it starts from); −1 for a bell the stage lacks.
    int LeadStartPosition(int bell) const;
    // What `bell` does in the current lead, as the place-bell field says it: "Bell 5: 3rds
    // place bell", "Bell 3: leads" for a working bell that starts the lead in 1st place, "Bell
    // 1: hunt bell" for a bell that hunts; "" for a bell the stage lacks.
    std::string PlaceBellOf(int bell) const;
    // The place bells of the followed bells in slot order: "Bell 2: 4ths place bell, Bell 5:
    // 3rds place bell"; "" when none is followed.
    std::string PlaceBellsText() const;

    // A line of kRuleColour under each lead end; read from "Rule Off" when the model is made.
    bool RuleOff() const { return m_bRuleOff; }
    void SetRuleOff(bool ruleOff) { m_bRuleOff = ruleOff; }

    // The bells of the changes drawn lately, for finding the bell under a point of the picture.
    // Kept only once given a depth; cleared when the rows it named are gone.
    const CRowHistory& History() const { return m_history; }
    void SetHistoryDepth(int rows) { m_history.SetDepth(rows); }
    void ClearHistory() { m_history.Clear(); }

    // --- Ringing a kept touch (BraidTouch.cpp) ---
    static constexpr std::uint32_t kCallColour = 0x000000C0;   // a call's tag, rule and outlines
    static constexpr std::uint32_t kRepeatColour = 0x00FF00FF; // the mark beside a repeated row
    static constexpr int kTagScale = 2; // screen pixels a font pixel, at the least
    static constexpr int kTagGap = 6;   // pixels between the bands and the tags

    // Pixels across a call's outlines and rule and a repeated row's outline, on bands `zoom`
    // pixels wide: about a tenth of the band, at least 2, and never so wide that the two sides
    // of an outline fill a narrow band (a third of it at most, and at least 1).
    static int MarkWidth(int zoom);
    // Screen pixels a font pixel of the tags beside bands `zoom` pixels wide: kTagScale, and
    // more on wide bands (a pixel for every 20 of the band, 4 at most), so that a tag is seen
    // beside them.
    static int TagScale(int zoom);

    // From the next rebuild on, the braid rings the touch's kept rows on the touch's stage
    // instead of the method's leads, and starts it again from rounds after the rounds beep at
    // its end; the method stays loaded for the panes. Null rings the method's leads again.
    void SetTouch(std::shared_ptr<const braid::TouchOnBraid> touch);
    const braid::TouchOnBraid* Touch() const { return m_touch.get(); }
    // The row of the touch drawn last: 0 for rounds after a rebuild, then 1 … Changes(); −1
    // without a touch. Kept beside the counters so that whatever hands the row on knows it.
    std::int64_t TouchRow() const { return m_touch ? m_nTouchRow : -1; }
    // True once after a rebuild found the touch wider than the surface and dropped it.
    bool TakeTouchTooWide() { return std::exchange(m_bTouchTooWide, false); }
    // As RebuildFromText for the touch set: no method is loaded, the stage is the touch's.
    bool RebuildForTouch();
    // Pixels kept right of the bands for the touch's tags, at every zoom: Fit fits the bands
    // beside them, and a braid too narrow for both is centred no further right than leaves
    // them room. 0 without a touch.
    int TagMargin() const;
    // The most bells a touch can ring on this surface at this zoom beside a margin for tags
    // of one letter: at Fit, as many as have a pixel a band. A touch with wider tags may still
    // be too wide (TakeTouchTooWide).
    int MostTouchBells() const;

private:
    // The walk's own tests set the walker's cursor and list directly (tests/braid).
    friend struct BraidWalkProbe;

    int m_nBells = 0;                    // positions in the table; after a load, the stage
    int m_nZoom = 0;                     // band width and change height in pixels, 1 … 120
    int m_nWidth = 0;                    // surface width in pixels
    int m_nHeight = 0;                   // surface height in pixels
    int m_nBottom = 0;                   // the row drawn into: m_nHeight − 1
    int m_nMethod = 0;                   // catalogue index of the method; callers set it
    std::string m_strMethod = "None";    // name of the method; "None" is the built-in one
    std::vector<BellColour> m_table;     // one entry per position, replaced by each rebuild
    CPlaceNotation m_notation;           // the method, its change list, stage and counters
    CPlaceNotation::Cursor m_cursor = 0; // the change-list entry the walker read last
    int m_nPlace = 0;                    // value of that entry; −2: next step starts the list
    CRegistry m_config;                  // the model's own Config store, opened for its life
    std::uint64_t m_nRebuilds = 0;       // rebuilds so far: each one goes back to rounds
    bool m_bColourBells = true;          // false: loads leave the bands black (SetColourBells)
    bool m_bRuleOff = false;             // a line of kRuleColour under each lead end
    CRowHistory m_history; // the bells of the changes drawn lately; kept once given a depth

    // How many bells, how wide, and their numbers.
    bool m_bFitZoom = false; // "Zoom" is Fit: m_nZoom follows the width and the stage
    int m_nLeft = 0;         // pixels left of the bands: the braid centred
    int m_nOffered = 0;      // the stage the last Rebuild offered the method
    bool m_bNumbers = false; // bell numbers in the bands
    std::uint32_t m_marginColour = kMarginColour;      // beside the bands
    mutable CBellGlyphs m_glyphs;                      // the numbers' images, made as first drawn
    mutable std::vector<const BellGlyph*> m_rowGlyphs; // by position, for the row being drawn

    void ReadFollowSettings();                 // "Follow" and "Rule Off", when made
    void ReadFollowColours(CRegistry& config); // slot colours, treble and tenor highlights
    void StartFollowing();                     // after the colours: base colours, followed ones
    void PaintFollowed();                      // each bell's colour: its slot's, else its base
    void MarkLeadStart();                      // the row now starts a lead
    void RecordChange(const CDrawingSurface& surface); // the change just drawn, into m_history
    void DrawBands(CDrawingSurface& surface) const;    // the row at m_nBottom, bands and filler
    void DrawRule(CDrawingSurface& surface) const;     // the rule across the bands at m_nBottom

    CFollowSet m_followed;                    // the bells followed
    std::vector<std::uint32_t> m_baseColours; // by bell: spectrum, treble or tenor
    std::array<std::uint32_t, CFollowSet::kSlots> m_followColours = kFollowPalette; // by slot
    std::vector<int> m_leadStart; // by bell: its position as the lead began
    mutable CLeadHunts m_hunts;   // the positions whose bells hunt, for the list being rung
    bool m_bTrebleShown = false;  // "Show Treble" as the last rebuild read it
    bool m_bTenorShown = false;   // "Show Tenor" likewise

private:
    void HomeTable(int bells);               // black bands in home positions; stage asked for
    void StartFromRounds(CRegistry* config); // after a load: stage, colours, walker at the start;
                                             // null (a model only walked) reads nothing
    void StartFromSettings();                // StartFromRounds with a fresh Config store
    void ColourBells(CRegistry& config);     // spectrum (fresh store), treble and tenor
    void FitToWidth();     // after a load: the band width at Fit, the margin that centres the bands
    int BandsLeft() const; // that margin, leaving room right of the bands for a touch's tags
    int TagMarginAt(int scale) const; // TagMargin for tags `scale` pixels a font pixel
    bool NumbersShown() const;        // numbers on, bands wide enough and glyphs to draw them with
    void FindRowGlyphs() const;       // m_rowGlyphs for the row at m_nBottom
    // Pixel row `pass` of each band's number, over the bands at m_nBottom; true if any ink.
    bool DrawNumbersRow(CDrawingSurface& surface, int pass) const;
    // Positions the walker may use: never past the table. This and EntryAt are read on every
    // change, so they are defined here, where the step can inline them.
    int Stage() const {
        const int stage = m_notation.m_nStage, table = static_cast<int>(m_table.size());
        return stage < 0 ? 0 : stage > table ? table : stage;
    }
    // −2 past the end of the list.
    int EntryAt(CPlaceNotation::Cursor cursor) const {
        return cursor < m_notation.m_changes.size() ? m_notation.m_changes[cursor]
                                                    : CPlaceNotation::kEndOfList;
    }
    bool StartChange(); // moves to the next change; false without a method
    void StartLead();   // the list starts again: lead counters, the rounds beep, the plan
    void WalkChange();  // swaps the bands as the change says; places above the stage are skipped
    void DrawRow(CDrawingSurface& surface) const; // the row at m_nBottom

    std::shared_ptr<const braid::TouchOnBraid> m_touch; // the touch rung, or none
    std::int64_t m_nTouchRow = 0;                       // its row drawn last (TouchRow)
    bool m_bTouchTooWide = false;                       // a rebuild dropped it (TakeTouchTooWide)
    bool TouchFits(int width) const;                    // its stage fits `width` at the zoom
    bool RingOnLowestStage(int width); // after a load failed below the method's lowest stage
    int m_nStageRefused = 0;           // StageRefused
    void StartTouch();                                  // back to its rounds; counters at 0
    bool WalkTouch();                                   // its next row into the table
    void DrawTouchRow(CDrawingSurface& surface) const;  // that row, with the calls' marks
    void DrawTouchMargin(CDrawingSurface& surface, int pass) const; // the tags
    void DrawCallOutlines(CDrawingSurface& surface, const touch::CallMark& call, int pass) const;
    void DrawRepeatOutline(CDrawingSurface& surface, int pass) const; // across a repeated row
    void DrawRuleIn(CDrawingSurface& surface, std::uint32_t colour) const;

    CLeadPlan m_plan; // the lead's changes as permutations, made as a second lead of a list starts
    bool m_bDeferBeep = false; // the rounds beep waits for TakeRoundsBeep
    bool m_bBeepDue = false;   // a deferred rounds beep came due
};

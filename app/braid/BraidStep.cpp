#include "braid/Braid.h"

#include "braid/ChangeWalk.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/sound/Beep.h"
#include "shell/config/Switches.h"

#include <algorithm>
#include <span>
#include <utility>

bool CBraid::IsRounds() const {
    const int stage = Stage();
    for (int k = 0; k < stage; ++k)
        if (m_table[k].bell != k)
            return false;
    return true;
}

void CBraid::Step(CDrawingSurface& surface) {
    if (!Walk())
        return;
    if (m_touch)
        DrawTouchRow(surface);
    else
        DrawRow(surface);
    RecordChange(surface);
}

// StartChange and WalkChange are the step's every change; they are inline so that Walk holds
// them whole.
inline bool CBraid::StartChange() {
    if (m_notation.m_nEntries == 0 || m_notation.m_changes.empty())
        return false;
    if (m_nPlace != CPlaceNotation::kEndOfList) {
        m_nPlace = EntryAt(++m_cursor);
        ++m_notation.m_nRow;
        if (m_nPlace != CPlaceNotation::kEndOfList)
            return true;
    }
    StartLead();
    return true;
}

void CBraid::StartLead() {
    // Past the end of the list: a lead is over; at rounds the counters start again. A list walked
    // for more than one lead is planned, so that its later leads swap from the plan; one walked
    // once (a lead head looked up) costs no plan.
    if (m_notation.m_nLead > 0 && !m_plan.IsFor(m_notation.m_changes, Stage()))
        m_plan.Make(m_notation.m_changes, Stage());
    m_cursor = 0;
    m_nPlace = EntryAt(m_cursor);
    ++m_notation.m_nLead;
    MarkLeadStart();
    if (IsRounds()) {
        // A surface narrower than one band has no bells: nothing rings, nothing comes round.
        const bool ringing = Stage() > 0;
        if (ringing && m_notation.m_nLead >= m_notation.m_nStage && IsOn(m_config, kBeep)) {
            if (m_bDeferBeep)
                m_bBeepDue = true;
            else
                platform::Beep(kRoundsBeepHz, kRoundsBeepMs);
        }
        m_notation.m_nLead = 1;
        m_notation.m_nRow = 1;
    }
}

inline void CBraid::WalkChange() {
    const std::span<const int> list(m_notation.m_changes);
    const int stage = Stage();
    const std::span<BellColour> row = std::span(m_table).first(static_cast<std::size_t>(stage));
    braid::ChangeEnd end;
    if (const CLeadPlan::Change* change = m_plan.Find(list, m_cursor, m_nPlace, stage)) {
        m_plan.Apply(*change, row);
        end = change->end;
    } else {
        end = braid::WalkOneChange(list, m_cursor, m_nPlace, row);
    }
    m_cursor = end.cursor;
    m_nPlace = end.place;
}

bool CBraid::Walk() {
    if (m_touch)
        return WalkTouch();
    if (!StartChange())
        return false;
    WalkChange();
    return true;
}

void CBraid::DrawRow(CDrawingSurface& surface) const {
    // A scroll keeps the vacated bottom row as it was, so when the drawing row is the surface's
    // bottom row it already holds the new row after each scroll and is drawn only once; a row
    // that took a line of a number is drawn again under the next.
    const bool rowKeptByScroll = m_nBottom == surface.Height() - 1;
    // A lead end's last pixel row is the rule; the next change draws over the copy left below.
    const int rulePass = m_bRuleOff && LeadEndsHere() ? m_nZoom - 1 : -1;
    const bool numbers = NumbersShown();
    if (numbers)
        FindRowGlyphs();
    bool inked = false;
    for (int pass = 0; pass < m_nZoom; ++pass) {
        if (pass == rulePass) {
            DrawRule(surface);
        } else {
            if (pass == 0 || !rowKeptByScroll || inked)
                DrawBands(surface);
            if (numbers)
                inked = DrawNumbersRow(surface, pass);
        }
        surface.ScrollDC(0, -1);
    }
}

void CBraid::DrawBands(CDrawingSurface& surface) const {
    const int stage = Stage();
    surface.FillSpan(0, m_nLeft, m_nBottom, m_marginColour);
    int x = m_nLeft;
    for (int k = 0; k < stage; ++k, x += m_nZoom)
        surface.FillSpan(x, x + m_nZoom, m_nBottom, m_table[k].colour);
    if (stage % 2 != 0) {
        surface.FillSpan(x, x + m_nZoom, m_nBottom, kOddStageColour);
        x += m_nZoom;
    }
    surface.FillSpan(x, m_nWidth, m_nBottom, m_marginColour); // the right margin
}

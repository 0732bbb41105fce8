#include "braid/Braid.h"

#include "platform/drawing/DrawingSurface.h"
#include "platform/sound/Beep.h"

#include <algorithm>
#include <utility>

int CBraid::Stage() const {
    return std::clamp(m_notation.m_nStage, 0, static_cast<int>(m_table.size()));
}

int CBraid::EntryAt(CPlaceNotation::Cursor cursor) const {
    return cursor < m_notation.m_changes.size() ? m_notation.m_changes[cursor]
                                                : CPlaceNotation::kEndOfList;
}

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
    DrawRow(surface);
    RecordChange(surface);
}

bool CBraid::Walk() {
    if (!StartChange())
        return false;
    WalkChange();
    return true;
}

bool CBraid::StartChange() {
    if (m_notation.m_nEntries == 0 || m_notation.m_changes.empty())
        return false;
    if (m_nPlace != CPlaceNotation::kEndOfList) {
        m_nPlace = EntryAt(++m_cursor);
        ++m_notation.m_nRow;
        if (m_nPlace != CPlaceNotation::kEndOfList)
            return true;
    }
    // Past the end of the list: a lead is over; at rounds the counters start again.
    m_cursor = 0;
    m_nPlace = EntryAt(m_cursor);
    ++m_notation.m_nLead;
    MarkLeadStart();
    if (IsRounds()) {
        // A surface narrower than one band has no bells: nothing rings, nothing comes round.
        const bool ringing = Stage() > 0;
        if (ringing && m_notation.m_nLead >= m_notation.m_nStage && m_config.Entry("Beep").AsBool())
            platform::Beep(kRoundsBeepHz, kRoundsBeepMs);
        m_notation.m_nLead = 1;
        m_notation.m_nRow = 1;
    }
    return true;
}

void CBraid::SwapPairs(int& i, int upTo) {
    // Never past the last position, whatever place the list names.
    const int last = std::min(upTo, Stage() - 2);
    for (; i <= last; i += 2)
        std::swap(m_table[i], m_table[i + 1]);
}

void CBraid::WalkChange() {
    int i = 0; // the lowest position not yet settled
    while (m_nPlace >= 0) {
        const int place = m_nPlace;
        m_nPlace = EntryAt(++m_cursor);
        // A place above the stage names no position of this row: the change goes on without it.
        if (place > Stage())
            continue;
        // An odd number of positions below the place leaves the lowest of them lying still.
        if (place != CPlaceNotation::kCross && (place - i) % 2 == 0)
            ++i;
        SwapPairs(i, place - 2);
        i = place;
    }
    // −1, −2 (or any other negative value) ends the change: the rest swap in pairs, and on an
    // odd stage the last position lies still.
    SwapPairs(i, Stage() - 2);
}

void CBraid::DrawRow(CDrawingSurface& surface) const {
    // A scroll keeps the vacated bottom row as it was, so when the drawing row is the surface's
    // bottom row it already holds the new row after each scroll and is drawn only once.
    const bool rowKeptByScroll = m_nBottom == surface.Height() - 1;
    // A lead end's last pixel row is the rule; the next change draws over the copy left below.
    const int rulePass = m_bRuleOff && LeadEndsHere() ? m_nZoom - 1 : -1;
    for (int pass = 0; pass < m_nZoom; ++pass) {
        if (pass == rulePass)
            DrawRule(surface);
        else if (pass == 0 || !rowKeptByScroll)
            DrawBands(surface);
        surface.ScrollDC(0, -1);
    }
}

void CBraid::DrawBands(CDrawingSurface& surface) const {
    const int stage = Stage();
    int x = 0;
    for (int k = 0; k < stage; ++k, x += m_nZoom)
        surface.FillSpan(x, x + m_nZoom, m_nBottom, m_table[k].colour);
    if (stage % 2 != 0) {
        surface.FillSpan(x, x + m_nZoom, m_nBottom, kOddStageColour);
        x += m_nZoom;
    }
    surface.FillSpan(x, m_nWidth, m_nBottom, kFillerColour);
}

// Following bells: their colours, the lead each starts, the rule under each lead end and the
// history of rows that lets a click name the bell it landed on.
#include "braid/Braid.h"

#include "braid/follow/PlaceBell.h"
#include "platform/drawing/DrawingSurface.h"
#include "shell/config/Switches.h"

#include <algorithm>

void CBraid::ReadFollowSettings() {
    m_followed = CFollowSet::FromText(m_config.Entry("Follow").Text());
    m_bRuleOff = m_config.Entry("Rule Off").AsBool();
}

void CBraid::ReadFollowColours(CRegistry& config) {
    for (int slot = 0; slot < CFollowSet::kSlots; ++slot) {
        CRegEntry& entry = config.Entry(FollowColourSetting(slot));
        m_followColours[slot] = entry.Exists() ? entry.AsUnsigned() : kFollowPalette[slot];
    }
    m_bTrebleShown = IsOn(config, kShowTreble);
    m_bTenorShown = IsOn(config, kShowTenor);
}

void CBraid::StartFollowing() {
    // ColourBells has just coloured the table in rounds: position k holds bell k.
    m_baseColours.resize(m_table.size());
    for (std::size_t k = 0; k < m_table.size(); ++k)
        m_baseColours[k] = m_table[k].colour;
    m_followed.KeepBelow(m_nBells);
    PaintFollowed();
    MarkLeadStart();
}

void CBraid::SetFollowed(const CFollowSet& followed) {
    m_followed = followed;
    // Before the first rebuild there is no stage to hold the bells to; that rebuild does.
    if (!m_table.empty())
        m_followed.KeepBelow(m_nBells);
    PaintFollowed();
}

void CBraid::PaintFollowed() {
    for (BellColour& entry : m_table) {
        const std::size_t bell = static_cast<std::size_t>(entry.bell);
        if (bell >= m_baseColours.size())
            continue; // a failed load's black bands keep their black
        const int slot = m_followed.SlotOf(entry.bell);
        const bool highlighted =
            (m_bTrebleShown && entry.bell == 0) || (m_bTenorShown && entry.bell == m_nBells - 1);
        entry.colour =
            slot != CFollowSet::kNone && !highlighted ? m_followColours[slot] : m_baseColours[bell];
    }
}

void CBraid::MarkLeadStart() {
    m_leadStart.assign(m_table.size(), -1);
    const int stage = Stage();
    for (int k = 0; k < stage; ++k)
        if (static_cast<std::size_t>(m_table[k].bell) < m_leadStart.size())
            m_leadStart[m_table[k].bell] = k;
}

bool CBraid::LeadEndsHere() const {
    if (m_touch)
        return m_nTouchRow % m_touch->leadLength == 0;
    // As StartChange reads on: the list restarts at kEndOfList, whether the change ended on it
    // or on a value just before it.
    return m_nPlace == CPlaceNotation::kEndOfList ||
           EntryAt(m_cursor + 1) == CPlaceNotation::kEndOfList;
}

int CBraid::LeadStartPosition(int bell) const {
    if (bell < 0 || bell >= m_nBells || static_cast<std::size_t>(bell) >= m_leadStart.size())
        return -1;
    return m_leadStart[bell];
}

std::string CBraid::PlaceBellOf(int bell) const {
    const int position = LeadStartPosition(bell);
    if (position < 0)
        return {};
    const bool hunts = m_hunts.Hunts(m_notation.m_changes, Stage(), position);
    return PlaceBellText(bell, position, hunts ? LeadWork::Hunts : LeadWork::Works);
}

std::string CBraid::PlaceBellsText() const {
    std::string text;
    for (int bell : m_followed.Bells()) {
        const std::string one = PlaceBellOf(bell);
        if (one.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += one;
    }
    return text;
}

void CBraid::RecordChange(const CDrawingSurface& surface) {
    if (!m_history.Recording())
        return;
    std::vector<int>& bells = m_history.NewChange(surface.RowsScrolled(), m_nZoom, m_nZoom);
    const int stage = Stage();
    bells.reserve(static_cast<std::size_t>(stage));
    for (int k = 0; k < stage; ++k)
        bells.push_back(m_table[k].bell);
}

void CBraid::DrawRule(CDrawingSurface& surface) const {
    DrawRuleIn(surface, kRuleColour);
}

void CBraid::DrawRuleIn(CDrawingSurface& surface, std::uint32_t colour) const {
    // Across the bands and the odd stage's column; the filler beyond stays as it is.
    const int stage = Stage();
    const int columns = stage + stage % 2;
    surface.FillSpan(m_nLeft, m_nLeft + columns * m_nZoom, m_nBottom, colour);
}

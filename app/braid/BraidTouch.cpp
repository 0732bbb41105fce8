// Ringing a kept touch: its rows into the table one change at a time, and the marks of its
// calls drawn with them (a tag in the margin and a rule at each call, outlines on the bands of
// the bells the call moves, an outline across a repeated row and a tag naming the row it
// repeats). The margin for the tags is kept at every zoom.
#include "braid/Braid.h"

#include "braid/TagFont.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/sound/Beep.h"
#include "shell/config/Switches.h"

#include <algorithm>
#include <array>
#include <initializer_list>

void CBraid::SetTouch(std::shared_ptr<const braid::TouchOnBraid> touch) {
    if (touch && (!touch->rung || touch->rung->stage <= 0))
        touch.reset();
    m_touch = std::move(touch);
}

int CBraid::MarkWidth(int zoom) {
    return std::max(std::min(std::max(2, (zoom + 5) / 10), zoom / 3), 1);
}

int CBraid::TagScale(int zoom) {
    return std::clamp(zoom / 20, kTagScale, 4);
}

int CBraid::TagMargin() const {
    return TagMarginAt(TagScale(m_nZoom));
}

int CBraid::TagMarginAt(int scale) const {
    if (!m_touch)
        return 0;
    return kTagGap + m_touch->tagWidth * scale + kTagGap;
}

int CBraid::MostTouchBells() const {
    const int room = m_nWidth - (2 * kTagGap + braid::TagWidth("s", kTagScale));
    const int band = m_bFitZoom ? 1 : m_nZoom;
    if (band <= 0 || room <= 0)
        return 0;
    // An odd stage draws a column more than its bells, so an odd count of columns holds one
    // bell fewer.
    const int columns = room / band;
    return columns - columns % 2;
}

bool CBraid::TouchFits(int width) const {
    // At Fit the bands take their width from the touch's stage, so any touch with a pixel a
    // bell fits beside its tags.
    const int band = m_bFitZoom ? 1 : m_nZoom;
    return band > 0 && ColumnsFor(m_touch->rung->stage) * band + TagMargin() <= std::max(width, 0);
}

bool CBraid::RebuildForTouch() {
    if (!m_touch)
        return false;
    HomeTable(m_touch->rung->stage);
    StartFromSettings();
    return true;
}

void CBraid::StartTouch() {
    m_nTouchRow = 0;
    if (!m_touch)
        return;
    // The method was loaded for the touch's stage, which is the table's; the touch rings on it
    // even when the method's header would have lowered it.
    m_nBells = static_cast<int>(m_table.size());
    m_notation.m_nStage = m_nBells;
    m_notation.m_nRow = 0;
    FitToWidth(); // the bands at Fit and the margins follow the touch's stage
}

bool CBraid::WalkTouch() {
    const touch::RungTouch& rung = *m_touch->rung;
    const int stage = Stage();
    if (rung.Changes() <= 0 || stage != rung.stage || stage > 64)
        return false;
    if (m_nTouchRow >= rung.Changes())
        m_nTouchRow = 0; // round at its end: the touch starts again from rounds
    if (LeadEndsHere())
        MarkLeadStart();
    ++m_nTouchRow;
    std::array<std::uint32_t, 64> colourOf{};
    for (int k = 0; k < stage; ++k)
        colourOf[static_cast<std::size_t>(m_table[k].bell) % colourOf.size()] = m_table[k].colour;
    const unsigned char* row = rung.bells.data() + m_nTouchRow * stage;
    for (int k = 0; k < stage; ++k)
        m_table[k] = {colourOf[row[k] % colourOf.size()], row[k]};
    m_notation.m_nRow = static_cast<int>(m_nTouchRow);
    m_notation.m_nLead = static_cast<int>(m_touch->LeadOf(m_nTouchRow));
    if (m_nTouchRow == rung.Changes() && IsRounds() && IsOn(m_config, kBeep)) {
        if (m_bDeferBeep)
            m_bBeepDue = true;
        else
            platform::Beep(kRoundsBeepHz, kRoundsBeepMs);
    }
    return true;
}

// Every pass draws the bands whole: the outlines and the margin differ from pass to pass, so
// no pass can stand on the copy the scroll leaves. The marks are drawn over the numbers.
void CBraid::DrawTouchRow(CDrawingSurface& surface) const {
    const touch::CallMark* call = m_touch->rung->CallChanging(m_nTouchRow);
    const bool callEnds = call != nullptr && call->lastRow == m_nTouchRow;
    const bool ruled = m_bRuleOff && LeadEndsHere();
    const int rulePasses = MarkWidth(m_nZoom);
    const bool numbers = NumbersShown();
    if (numbers)
        FindRowGlyphs();
    for (int pass = 0; pass < m_nZoom; ++pass) {
        DrawBands(surface);
        if (numbers)
            DrawNumbersRow(surface, pass);
        if (callEnds && pass >= m_nZoom - rulePasses)
            DrawRuleIn(surface, kCallColour);
        else if (ruled && !callEnds && pass == m_nZoom - 1)
            DrawRule(surface);
        else if (call != nullptr)
            DrawCallOutlines(surface, *call, pass);
        DrawRepeatOutline(surface, pass);
        DrawTouchMargin(surface, pass);
        surface.ScrollDC(0, -1);
    }
}

// The bands of the bells the call moves are outlined from the call's first row to its rule.
void CBraid::DrawCallOutlines(CDrawingSurface& surface, const touch::CallMark& call,
                              int pass) const {
    const int mark = MarkWidth(m_nZoom);
    const bool top = m_nTouchRow == call.firstRow && pass < mark;
    const int stage = Stage();
    for (int k = 0, x = m_nLeft; k < stage; ++k, x += m_nZoom) {
        if (!m_touch->Moves(call, m_table[k].bell))
            continue;
        if (top) {
            surface.FillSpan(x, x + m_nZoom, m_nBottom, kCallColour);
            continue;
        }
        surface.FillSpan(x, x + mark, m_nBottom, kCallColour);
        surface.FillSpan(x + m_nZoom - mark, x + m_nZoom, m_nBottom, kCallColour);
    }
}

// A row of a false touch that comes twice, and the row it repeats, outlined across the bands.
void CBraid::DrawRepeatOutline(CDrawingSurface& surface, int pass) const {
    const auto& repeat = m_touch->rung->proof.repeat;
    if (!repeat ||
        (m_nTouchRow != repeat->row && (repeat->first <= 0 || m_nTouchRow != repeat->first)))
        return;
    const int mark = MarkWidth(m_nZoom);
    const int left = m_nLeft, right = m_nLeft + ColumnsFor(Stage()) * m_nZoom;
    if (pass < mark || pass >= m_nZoom - mark) {
        surface.FillSpan(left, right, m_nBottom, kRepeatColour);
        return;
    }
    surface.FillSpan(left, left + mark, m_nBottom, kRepeatColour);
    surface.FillSpan(right - mark, right, m_nBottom, kRepeatColour);
}

// A call's tag stands in the margin just above its rule, so it is written in the pixel rows
// of the changes before; the calls are known ahead, so its top rows come in time. A repeated
// row's tag stands level with the row.
void CBraid::DrawTouchMargin(CDrawingSurface& surface, int pass) const {
    const touch::RungTouch& rung = *m_touch->rung;
    const int left = m_nLeft + ColumnsFor(Stage()) * m_nZoom + kTagGap; // right of the bands
    const int scale = TagScale(m_nZoom);
    const int height = braid::kTagGlyphHeight * scale;
    const std::int64_t pixel = (m_nTouchRow - 1) * m_nZoom + pass;
    if (const auto& repeat = rung.proof.repeat) {
        for (const std::int64_t row : {repeat->row, repeat->first}) {
            const std::int64_t top = (row - 1) * m_nZoom + (m_nZoom - height) / 2;
            if (row > 0 && pixel >= top && pixel < top + height)
                braid::DrawTagRow(surface, m_touch->RepeatTag(row), static_cast<int>(pixel - top),
                                  scale, left, m_nWidth, m_nBottom, kRepeatColour);
        }
    }

    const int rulePasses = MarkWidth(m_nZoom);
    auto call = std::lower_bound(
        rung.calls.begin(), rung.calls.end(), m_nTouchRow,
        [](const touch::CallMark& mark, std::int64_t row) { return mark.lastRow < row; });
    for (; call != rung.calls.end(); ++call) {
        const std::int64_t rule = call->lastRow * m_nZoom - rulePasses; // its first pixel row
        const std::int64_t top = rule - height;
        if (top > pixel)
            break;
        if (pixel < rule)
            braid::DrawTagRow(surface, call->Tag(), static_cast<int>(pixel - top), scale, left,
                              m_nWidth, m_nBottom, kCallColour);
    }
}

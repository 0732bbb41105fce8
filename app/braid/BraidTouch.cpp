// Ringing a kept touch: its rows into the table one change at a time, and the marks of its
// calls drawn with them (a tag in the margin and a rule at each call, outlines on the bands of
// the bells the call moves, a mark beside a repeated row).
#include "braid/Braid.h"

#include "braid/TagFont.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/sound/Beep.h"
#include "shell/config/Switches.h"

#include <algorithm>
#include <array>

void CBraid::SetTouch(std::shared_ptr<const braid::TouchOnBraid> touch) {
    if (touch && (!touch->rung || touch->rung->stage <= 0))
        touch.reset();
    m_touch = std::move(touch);
}

bool CBraid::TouchFits(int width) const {
    // At Fit the bands take their width from the touch's stage, so any touch with a pixel a
    // bell fits.
    const int zoom = m_bFitZoom ? 1 : m_nZoom;
    return zoom > 0 && m_touch->rung->stage <= std::max(width, 0) / zoom;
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
// no pass can stand on the copy the scroll leaves.
void CBraid::DrawTouchRow(CDrawingSurface& surface) const {
    const touch::CallMark* call = m_touch->rung->CallChanging(m_nTouchRow);
    const bool callEnds = call != nullptr && call->lastRow == m_nTouchRow;
    const bool ruled = m_bRuleOff && LeadEndsHere();
    const int stage = Stage();
    for (int pass = 0; pass < m_nZoom; ++pass) {
        DrawBands(surface);
        const bool last = pass == m_nZoom - 1;
        if (last && callEnds) {
            DrawRuleIn(surface, kCallColour);
        } else if (last && ruled) {
            DrawRule(surface);
        } else if (call != nullptr) {
            for (int k = 0, x = m_nLeft; k < stage; ++k, x += m_nZoom) {
                if (!m_touch->Moves(*call, m_table[k].bell))
                    continue;
                if (pass == 0 && m_nTouchRow == call->firstRow) {
                    surface.FillSpan(x, x + m_nZoom, m_nBottom, kCallColour);
                    continue;
                }
                surface.SetPixelV(x, m_nBottom, kCallColour);
                surface.SetPixelV(x + m_nZoom - 1, m_nBottom, kCallColour);
            }
        }
        DrawTouchMargin(surface, pass);
        surface.ScrollDC(0, -1);
    }
}

// A call's tag stands in the margin just above its rule, so it is written in the pixel rows
// of the changes before; the calls are known ahead, so its top rows come in time.
void CBraid::DrawTouchMargin(CDrawingSurface& surface, int pass) const {
    const touch::RungTouch& rung = *m_touch->rung;
    const int stage = Stage();
    const int margin = m_nLeft + (stage + stage % 2) * m_nZoom; // right of the bands
    if (const auto& repeat = rung.proof.repeat;
        repeat &&
        (m_nTouchRow == repeat->row || (repeat->first > 0 && m_nTouchRow == repeat->first)))
        surface.FillSpan(margin + 1, margin + 5, m_nBottom, kRepeatColour);

    const int height = braid::kTagGlyphHeight * kTagScale;
    const std::int64_t pixel = (m_nTouchRow - 1) * m_nZoom + pass;
    auto call = std::lower_bound(
        rung.calls.begin(), rung.calls.end(), m_nTouchRow,
        [](const touch::CallMark& mark, std::int64_t row) { return mark.lastRow < row; });
    for (; call != rung.calls.end(); ++call) {
        const std::int64_t rule = call->lastRow * m_nZoom - 1;
        const std::int64_t top = rule - height;
        if (top > pixel)
            break;
        if (pixel < rule)
            braid::DrawTagRow(surface, call->Tag(), static_cast<int>(pixel - top), kTagScale,
                              margin + 7, m_nWidth, m_nBottom, kCallColour);
    }
}

/*
 * Records which bell stood at each band position for every change drawn, keyed by the surface's
 * scroll count. Old changes are dropped once they fall past the depth. A pixel is traced to its
 * bell by a binary search on that count.
 */
#include "braid/follow/RowHistory.h"

#include <algorithm>

void CRowHistory::Clear() {
    m_changes.clear();
}

std::vector<int>& CRowHistory::NewChange(std::int64_t after, int rows, int bandWidth) {
    // A count that did not rise means a new surface, so the old counts are meaningless.
    if (!m_changes.empty() && after <= m_changes.back().after)
        Clear();
    // Changes whose every row scrolled in more than the depth ago are gone from any picture.
    while (!m_changes.empty() && m_changes.front().after <= after - m_nDepth - rows) {
        // The dropped change's storage is reused by the new change's vector.
        m_spare = std::move(m_changes.front().bells);
        m_changes.pop_front();
    }
    Change& change = m_changes.emplace_back();
    change.after = after;
    // Clamping to 1 keeps the range check and the division in BellAt from seeing zero.
    change.rows = std::max(rows, 1);
    change.bandWidth = std::max(bandWidth, 1);
    change.bells = std::move(m_spare);
    change.bells.clear();
    m_spare = {};
    return change.bells;
}

int CRowHistory::BellAt(std::int64_t scrolled, std::int64_t above, int x) const {
    if (x < 0 || above < 0)
        return kNone;
    // The row `above` rows up came in with scroll number `scroll`.
    const std::int64_t scroll = scrolled - std::max<std::int64_t>(above, 1) + 1;
    const auto found =
        std::lower_bound(m_changes.begin(), m_changes.end(), scroll,
                         [](const Change& change, std::int64_t s) { return change.after < s; });
    // The first change with after ≥ scroll must also cover scroll, that is after − rows < scroll.
    // Otherwise the row fell in a gap or was dropped.
    if (found == m_changes.end() || found->after - found->rows >= scroll)
        return kNone;
    const std::size_t position = static_cast<std::size_t>(x / found->bandWidth);
    return position < found->bells.size() ? found->bells[position] : kNone;
}

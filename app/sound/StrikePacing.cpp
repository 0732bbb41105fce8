#include "sound/StrikePacing.h"

#include <algorithm>
#include <cmath>

namespace sound {

void CStrikePacing::Restart(const StrikeTiming& timing, int rowsPerChange) {
    m_timing = timing;
    m_nRowsPerChange = std::max(rowsPerChange, 1);
    m_nRevealed = 0;
}

std::int64_t CStrikePacing::Frame(std::int64_t heardSamples) {
    // Strikes are rounded to the nearest sample; half a sample on, each row is whole at its own.
    const double changes = ChangesAt(m_timing, static_cast<double>(heardSamples) + 0.5);
    const auto due = static_cast<std::int64_t>(std::floor(changes * m_nRowsPerChange));
    const std::int64_t rows = std::max<std::int64_t>(0, due - m_nRevealed);
    m_nRevealed += rows;
    return rows;
}

std::int64_t CStrikePacing::RowsNeeded(std::int64_t heardSamples) const {
    const double ahead = heardSamples + kLookaheadSeconds * m_timing.sampleRate;
    return static_cast<std::int64_t>(std::floor(ChangesAt(m_timing, ahead))) + 2;
}

} // namespace sound

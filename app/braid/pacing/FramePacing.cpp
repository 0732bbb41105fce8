#include "braid/pacing/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNsPerSecond = 1e9;

std::int64_t FrameNsFor(double refreshHz) {
    if (!(refreshHz >= 1 && refreshHz <= 1000)) // also NaN
        refreshHz = CFramePacing::kDefaultRefreshHz;
    return std::llround(kNsPerSecond / refreshHz);
}

} // namespace

CFramePacing::CFramePacing(double refreshHz) : m_nFrameNs(FrameNsFor(refreshHz)) {}

void CFramePacing::SetRefreshRate(double refreshHz) {
    m_nFrameNs = FrameNsFor(refreshHz);
}

void CFramePacing::SetPace(int changesPerSecond, int rowsPerChange, std::int64_t now) {
    m_nChangesPerSecond = std::max(changesPerSecond, 0);
    m_nRowsPerChange = std::max(rowsPerChange, 1);
    m_bResuming = false;
    Anchor(now);
}

void CFramePacing::SetPaceForFrame(int changesPerSecond, int rowsPerChange, std::int64_t now) {
    SetPace(changesPerSecond, rowsPerChange, now);
    if (IsUnlimited())
        return;
    // Counted from a frame earlier, or from one row's time earlier at a pace slower than a row
    // a frame; the frame's own gap stays nil, so no catch-up rule applies to it.
    const double nsPerRow = kNsPerSecond / (double(m_nChangesPerSecond) * m_nRowsPerChange);
    m_nAnchorNs = now - std::max(m_nFrameNs, static_cast<std::int64_t>(std::ceil(nsPerRow)));
}

void CFramePacing::Pause() {
    m_bPaused = true;
}

void CFramePacing::Resume() {
    m_bPaused = false;
    m_bResuming = true;
}

void CFramePacing::Anchor(std::int64_t now) {
    m_nAnchorNs = now;
    m_nAnchorRows = m_nRevealed;
    m_nLastFrameNs = now;
}

double CFramePacing::RowsPerFrame() const {
    return double(m_nChangesPerSecond) * m_nRowsPerChange * double(m_nFrameNs) / kNsPerSecond;
}

std::int64_t CFramePacing::Frame(std::int64_t now) {
    if (m_bPaused)
        return 0;
    if (IsUnlimited()) {
        m_nLastFrameNs = now;
        return kUnlimited;
    }
    if (m_bResuming) { // as if the pause had ended one frame ago: this frame moves as usual
        m_bResuming = false;
        Anchor(now - m_nFrameNs);
    }
    // Time lost beyond the catch-up allowance (a stall, a clock set back) is not made good:
    // the pace counts on as if the frame had come just that late.
    const std::int64_t gap = now - m_nLastFrameNs;
    const std::int64_t allowed = std::int64_t(kMaxCatchUpFrames) * m_nFrameNs;
    if (gap > allowed || gap < 0)
        m_nAnchorNs += gap - std::clamp<std::int64_t>(gap, 0, allowed);
    m_nLastFrameNs = now;

    // Counted from the anchor rather than added frame by frame, so the rounding of one frame
    // never accumulates: over any run the rows match the time to within one row.
    const double rowsPerNs = double(m_nChangesPerSecond) * m_nRowsPerChange / kNsPerSecond;
    const auto earned =
        static_cast<std::int64_t>(std::floor(double(now - m_nAnchorNs) * rowsPerNs));
    const std::int64_t rows = std::max<std::int64_t>(m_nAnchorRows + earned - m_nRevealed, 0);
    m_nRevealed += rows;
    return rows;
}

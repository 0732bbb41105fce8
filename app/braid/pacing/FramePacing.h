#pragma once

#include <cstdint>

// Turns time into pixel rows of braid to reveal, one displayed frame at a time. The braid
// moves at a pace of changes per second, each change `rowsPerChange` rows high; every frame
// reveals the rows that the time since the pace was set has earned, so the rows of a change
// are spread over the frames its time spans (20 changes a second at zoom 12 and 60 Hz: 4 rows
// a frame, never 12 then 0). Times are nanoseconds on any steady clock.
//
//   CFramePacing pacing;
//   pacing.SetPace(20, 12, now);        // 240 rows a second
//   pacing.Frame(now + 16'666'667);     // → 4
//
// A frame that comes late catches up the frames it missed, but never more than
// kMaxCatchUpFrames of them: after a long stall the braid goes on from where it stood instead
// of jumping. Pausing stops the time; resuming goes on from the same row.
class CFramePacing {
public:
    static constexpr std::int64_t kUnlimited = -1; // Frame's answer at pace 0: reveal all
    static constexpr int kMaxCatchUpFrames = 6;    // longest late frame made good, in frames
    static constexpr int kDefaultRefreshHz = 60;   // when the screen does not say

    // Frames a second of the screen; nonsense (not 1 … 1000) reads as kDefaultRefreshHz.
    explicit CFramePacing(double refreshHz = kDefaultRefreshHz);

    // Changes per second (0: as fast as drawing allows) of rowsPerChange rows each, from `now`.
    // The rows already revealed stay revealed; the new pace counts from here.
    void SetPace(int changesPerSecond, int rowsPerChange, std::int64_t now);
    // As SetPace, taken up by the frame shown at `now`: that frame moves already, by a frame's
    // rows and at least one, so a braid set going shows its first rows at its first frame.
    void SetPaceForFrame(int changesPerSecond, int rowsPerChange, std::int64_t now);
    void SetRefreshRate(double refreshHz); // the screen's frames a second, as the constructor
    void Pause();                          // Frame reveals nothing until Resume
    void Resume(); // the next frame goes on from the row it stood at, one frame's rows later

    // Rows to reveal in the frame shown at `now`; kUnlimited at pace 0; 0 while paused.
    std::int64_t Frame(std::int64_t now);

    bool IsUnlimited() const { return m_nChangesPerSecond == 0; }
    bool IsPaused() const { return m_bPaused; }
    std::int64_t FrameNs() const { return m_nFrameNs; }       // one frame of the screen
    std::int64_t RevealedRows() const { return m_nRevealed; } // since the pacing was made
    double RowsPerFrame() const; // rows a frame on average at this pace; 0 when unlimited

private:
    void Anchor(std::int64_t now); // counts the pace afresh from `now` and the rows shown

    std::int64_t m_nFrameNs = 0;     // one frame of the screen
    int m_nChangesPerSecond = 0;     // 0: unlimited
    int m_nRowsPerChange = 1;        // pixel rows a change fills
    bool m_bPaused = false;          //
    bool m_bResuming = false;        // the next frame counts the pace afresh
    std::int64_t m_nAnchorNs = 0;    // the time the pace counts from
    std::int64_t m_nAnchorRows = 0;  // rows revealed at that time
    std::int64_t m_nLastFrameNs = 0; // the last frame's time
    std::int64_t m_nRevealed = 0;    // rows revealed in all
};

#pragma once

class CMainFrame;

// Timing output for scripts/bench-ui.sh, made only when VANTREL_BENCH_LOG is set: the wall
// clock when the first change reaches the screen, then once a second the changes drawn and the
// process's CPU time. VANTREL_BENCH_PAUSE_AT=<seconds> pauses the braid at that time, and
// VANTREL_BENCH_CLOSE_AT=<seconds> closes the main window, ending the run as a user would.
namespace BenchLog {

void StartIfAsked(CMainFrame& frame);

} // namespace BenchLog

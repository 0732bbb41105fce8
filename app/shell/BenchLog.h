#pragma once

class CMainFrame;

// Timing output for scripts/bench-ui.sh, made only when VANTREL_BENCH_LOG is set: the wall
// clock when the first change reaches the screen, then once a second the changes drawn and the
// process's CPU time. VANTREL_BENCH_PAUSE_AT=<seconds> pauses the braid at that time.
namespace BenchLog {

void StartIfAsked(CMainFrame& frame);

} // namespace BenchLog

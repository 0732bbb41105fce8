#pragma once

// The command line of the headless modes, checked and with its defaults filled in.

#include "common/CommandLine.h"
#include "diagrams/DiagramOptions.h"
#include "sound/StrikeTiming.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace headless {

enum class Mode {
    Window,
    Rows,
    ExportPng,
    Help,
    Version,
    ExportWav,
    Prove,
    ExportPdf,
    ExportSvg,
    Practice
};

inline constexpr int kDefaultStage = 8;                   // --rows without --stage
inline constexpr int kMinStage = 1;                       // smallest --stage: one bell, nothing swaps
inline constexpr int kMaxStage = 10000;                   // largest --stage accepted
inline constexpr int kDefaultWidth = 600;                 // --export-png without --width
inline constexpr int kDefaultHeight = 800;                // --export-png without --height
inline constexpr int kMaxSide = 16384;                    // largest --width and --height accepted
inline constexpr std::int64_t kMaxChanges = 1000000000;   // largest --changes (a WAV's own
                                                          // length refuses far fewer)
inline constexpr std::int64_t kRowsUntilRounds = 100000;  // --rows stops here without rounds
inline constexpr std::int64_t kMostChangesShown = 100000; // --changes of --rows, --export-png
inline constexpr int kMostDiagramColumns = 100;           // --leads-per-column, --columns

struct Options {
    Mode mode = Mode::Window;                   // Window: the arguments ask for no headless mode
    std::string path;                           // --rows FILE, --export-png OUT.png, --prove FILE
    std::string method;                         // --method FILE; empty: "None"
    int stage = kDefaultStage;                  // --stage N
    int width = kDefaultWidth;                  // --width W
    int height = kDefaultHeight;                // --height H
    std::optional<std::int64_t> changes;        // --changes K; none: the mode's own default
    int pealSpeed = sound::kDefaultPealMinutes; // --peal-speed M: minutes, 5,040 on eight
    double handstrokeGap = sound::kDefaultGap;  // --handstroke-gap G: blows before handstrokes
    std::vector<int> follow;                    // --follow BELL[,BELL…]: bells from 1, at most 4
    bool ruleOff = false;                       // --rule-off
    bool force = false;                         // --force: an export may replace a method file
    bool numbers = false;                       // --numbers: bell numbers in the picture's bands
    std::string touch;                          // --touch FILE: a touch file to draw or strike
    bool noCalls = false;                       // --no-calls: a touch's calls are not spoken
    bool proveRows = false;                     // --prove FILE --rows: the rows before the proof
    diagrams::DiagramOptions diagram;           // --export-pdf, --export-svg: --style, --paper…
    std::vector<int> practice;                  // --practice BELL[,BELL]: the ringer's, from 1
    bool keepGoing = false;                     // --keep-going: the rhythm never waits
    std::string report;                         // --report FILE.csv: every blow, on Stand
};

// The options of `arguments` (argv without the program name), or the one-line reason they
// are not acceptable in `error`. Without a headless mode, single-dash arguments, method files
// and everything after "--" are left to the window ("-platform offscreen", "a.zelq") and any
// other double-dash word is an error; with one, every argument must belong to it.
//   {"--rows", "pb.zelq", "--stage", "6"} → Rows, "pb.zelq", stage 6
//   {"--rows"} → error "--rows needs a value"
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

// The window and the modes of this file, each with its lines of --help and the options that
// go with them.
std::vector<cmdline::UsageEntry> UsageEntries();

// The modes that work on the program itself, last in --help: --post, --help and --version.
std::vector<cmdline::UsageEntry> ProgramUsageEntries();

} // namespace headless

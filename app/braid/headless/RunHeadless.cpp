/*
 * Parses the command line into headless options, then either runs the mode they name and returns
 * its exit status, or returns nothing so the caller opens the window. A parse failure prints one
 * line and gives status 2 before any mode runs. Every mode past parsing starts with a do-nothing
 * beep handler, and the two window modes replace it before handing back. --help and --version both
 * read the one mode table, built from the headless, library and program usage entries.
 */
#include "braid/headless/RunHeadless.h"

#include "braid/headless/ExportTarget.h"
#include "braid/headless/HeadlessModes.h"
#include "library/LibraryCommand.h"
#include "platform/sound/Beep.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "VantrelVersion.h"

namespace {

// Every mode of vantrel with its lines of --help, in the order --help prints them: --help and
// --version both read this one table.
std::vector<cmdline::UsageEntry> ModeTable() {
    std::vector<cmdline::UsageEntry> table = headless::UsageEntries();
    for (const std::vector<cmdline::UsageEntry>& more :
         {library::LibraryUsageEntries(), headless::ProgramUsageEntries()})
        table.insert(table.end(), more.begin(), more.end());
    return table;
}

} // namespace

std::optional<int> RunHeadless(int argc, char** argv) {
    // Skips argv[0], the program name. The min and max keep a zero or negative argc to an empty
    // range, not a reversed one: with argc 0 both ends are argv + 0.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + std::max(argc, 0));
    std::string error;
    const std::optional<headless::Options> options = headless::ParseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "vantrel: %s (see vantrel --help)\n", error.c_str());
        return 2;
    }
    // Nothing headless makes a sound.
    platform::SetBeepHandler([](int, int) {});
    switch (options->mode) {
    case headless::Mode::Practice: // the window, ringing
        // A report that cannot be written is refused now, not after the ringer's blows.
        if (!options->report.empty()) {
            if (const std::string why = headless::WhyNotReportTo(options->report); !why.empty()) {
                std::fprintf(stderr, "vantrel: cannot write %s: %s\n", options->report.c_str(),
                             why.c_str());
                return 1;
            }
        }
        // The window makes sounds, so the do-nothing handler set above is replaced with an empty
        // one before control goes back to start it.
        platform::SetBeepHandler({});
        return std::nullopt;
    case headless::Mode::Window:
        platform::SetBeepHandler({});
        return std::nullopt;
    case headless::Mode::Help:
        std::fputs(cmdline::UsageText(ModeTable()).c_str(), stdout);
        return 0;
    case headless::Mode::Version:
        std::printf("vantrel %s\nModes: %s\n", VANTREL_VERSION_FULL,
                    cmdline::ModesText(ModeTable()).c_str());
        return 0;
    case headless::Mode::Rows:
        return headless::RunRows(*options);
    case headless::Mode::ExportPng:
        return headless::RunExportPng(*options);
    case headless::Mode::ExportWav:
        return headless::RunExportWav(*options);
    case headless::Mode::Prove:
        return headless::RunProve(*options);
    case headless::Mode::ExportPdf:
    case headless::Mode::ExportSvg:
        return headless::RunExportDiagram(*options);
    }
    // Reached only when the mode matches none of the cases above; it is answered as bad arguments.
    return 2;
}

#include "braid/headless/RunHeadless.h"

#include "braid/headless/HeadlessModes.h"
#include "library/LibraryCommand.h"
#include "platform/sound/Beep.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION must give the program's version"
#endif

std::optional<int> RunHeadless(int argc, char** argv) {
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
    case headless::Mode::Window:
        platform::SetBeepHandler({});
        return std::nullopt;
    case headless::Mode::Help:
        std::fputs(headless::UsageText().c_str(), stdout);
        std::fputs(library::LibraryUsageText().c_str(), stdout);
        return 0;
    case headless::Mode::Version:
        std::printf("vantrel %s\nModes: window (default, also with method files), --rows, "
                    "--export-png, --export-wav, --prove, --post, --help, --version\n",
                    VANTREL_VERSION);
        return 0;
    case headless::Mode::Rows:
        return headless::RunRows(*options);
    case headless::Mode::ExportPng:
        return headless::RunExportPng(*options);
    case headless::Mode::ExportWav:
        return headless::RunExportWav(*options);
    case headless::Mode::Prove:
        return headless::RunProve(*options);
    }
    return 2;
}

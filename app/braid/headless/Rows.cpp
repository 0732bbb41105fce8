#include "braid/Braid.h"
#include "braid/headless/Following.h"
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/MethodArgument.h"
#include "braid/headless/Stdout.h"
#include "common/Bells.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace headless {

namespace {

constexpr int kMostSymbolBells = bells::kMaxSymbolStage; // above: bells as numbers

// One row as a line: bell symbols, or above 33 bells numbers separated by spaces; a followed
// bell in brackets ("1[2]3456"). Returns the line's width.
std::size_t AppendRow(const CBraid& braid, std::string& out) {
    const std::size_t start = out.size();
    const int stage = std::min(braid.Bells(), static_cast<int>(braid.Table().size()));
    for (int k = 0; k < stage; ++k) {
        const int bell = braid.Table()[k].bell;
        const bool followed = braid.Followed().Has(bell);
        if (stage > kMostSymbolBells && k > 0)
            out += ' ';
        if (followed)
            out += '[';
        if (stage <= kMostSymbolBells)
            out += braid.Notation().m_strBells[bell];
        else
            out += std::to_string(bell + 1);
        if (followed)
            out += ']';
    }
    const std::size_t width = out.size() - start;
    out += '\n';
    return width;
}

} // namespace

int RunRows(const Options& options) {
    // The rows depend on no setting: a private store keeps the user's settings untouched and
    // silent ("Beep" is unset in it).
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    CBraid braid;
    braid.SetColourBells(false); // rows want the walk, not the picture
    const MethodArgument method = ResolveMethodArgument(options.path, options.stage);
    if (!method.error.empty()) {
        std::fprintf(stderr, "vantrel: %s: %s\n", options.path.c_str(), method.error.c_str());
        return 1;
    }
    if (!braid.RebuildFromFile(method.file, method.stage)) {
        const std::string message = WhyNotLoaded(braid, method.stage);
        std::fprintf(stderr, "vantrel: %s: %s\n", options.path.c_str(), message.c_str());
        return 1;
    }
    const std::int64_t limit = options.changes.value_or(kRowsUntilRounds);
    ApplyFollowOptions(braid, options);
    std::string out;
    AppendRow(braid, out);
    bool written = true;
    for (std::int64_t change = 0; change < limit; ++change) {
        const bool leadStarts = braid.LeadEndsHere();
        braid.Walk();
        if (leadStarts)
            out += PlaceBellsLine(braid);
        const std::size_t width = AppendRow(braid, out);
        if (braid.RuleOff() && braid.LeadEndsHere())
            out.append(width, '-').append(1, '\n');
        if (out.size() >= 1 << 16)
            written = FlushToStdout(out) && written;
        if (!options.changes && braid.IsRounds())
            break;
    }
    written = FlushToStdout(out) && written;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace headless

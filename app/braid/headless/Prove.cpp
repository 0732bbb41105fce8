/*
 * Runs --prove: it reads a touch file, rings it from rounds, feeds every row to a prover and
 * prints the proof, with each row and its call first when --rows was given. Output is built in a
 * buffer and written in pieces. The exit status is 0 for a true touch that comes round, 1
 * otherwise, and 2 for an unreadable or faulty file or a failed write.
 */
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/Stdout.h"
#include "braid/headless/TouchImport.h"
#include "platform/registry/MemoryRegistry.h"
#include "touch/Proof.h"
#include "touch/Ring.h"
#include "touch/TouchFile.h"

#include <cstdio>
#include <memory>
#include <string>

namespace headless {

int RunProve(const Options& options) {
    // Importing a method reads no setting: a private store keeps the user's settings untouched.
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    std::string error;
    const std::optional<touch::Touch> touch =
        touch::ReadTouchFile(options.path, MethodImporter(), error);
    if (!touch) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 2;
    }
    touch::CProver prover(touch->stage, touch->extents);
    std::string out;
    bool written = true;
    if (options.proveRows)
        out += touch::RowText(touch::Rounds(touch->stage)) + "\n";
    const auto sink = [&](const touch::Row& row, std::string_view call) {
        prover.Add(row);
        if (!options.proveRows)
            return;
        out += touch::RowText(row);
        if (!call.empty())
            out.append(1, '\t').append(call);
        out += '\n';
        // The buffer goes to FlushToStdout once it reaches 65536 bytes (1 << 16). The flush is
        // first in the &&, so it still runs after an earlier write failed.
        if (out.size() >= 1 << 16)
            written = FlushToStdout(out) && written;
    };
    touch::TextError at;
    if (!touch::Ring(*touch, sink, at)) {
        // Rows rung before the error are written and stdout is flushed before the message goes to
        // stderr, so the message comes after them.
        FlushToStdout(out);
        std::fflush(stdout);
        std::fprintf(stderr, "vantrel: %s\n", touch::Where(options.path, at).c_str());
        return 2;
    }
    const touch::ProofResult result = prover.Finish();
    out += touch::ProofText(result);
    written = FlushToStdout(out) && written;
    if (!written || std::fflush(stdout) != 0)
        return 2;
    // A true touch that does not come round exits 1, like a false one.
    return result.True() && result.round ? 0 : 1;
}

} // namespace headless

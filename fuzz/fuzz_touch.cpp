// Fuzzes the touch language: any text either gives a one-line error with a line and column
// inside the text, or a touch that rings within its bounds and proves. Imports bring Plain Bob
// (or Stedman, by that name) at the touch's stage, built here without method files.

#include "touch/Proof.h"
#include "touch/Ring.h"
#include "touch/TouchFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::optional<touch::MethodCalls> Import(const std::string& name, int stage, std::string& error) {
    const std::string n(1, "1234567890ETABCDFGHJKLMNPQRSUVWYZ"[stage - 1]);
    std::string notation;
    if (name == "Stedman") {
        notation = "3.1." + n + ".3.1.3.1.3." + n + ".1.3.1";
    } else {
        for (int k = 0; k < stage; ++k)
            notation += stage % 2 == 0 ? (k + 1 < stage ? "x.1" + n + "." : "x.12")
                                       : (k + 1 < stage ? n + ".1." : n + ".12" + n);
    }
    std::size_t at = 0;
    std::vector<touch::Change> lead = touch::ParseBlock(notation, stage, false, error, at);
    if (!error.empty())
        return std::nullopt;
    return touch::DeriveCalls(name, stage, std::move(lead), {});
}

bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<touch::Touch> touch = touch::ReadTouch(text, "f.touch", Import, error);
    if (!touch) {
        if (!OneLine(error) || error.rfind("f.touch:", 0) != 0)
            std::abort();
        return 0;
    }
    touch::CProver prover(touch->stage, touch->extents);
    touch::TextError at;
    const auto rung = touch::Ring(
        *touch, [&](const touch::Row& row, std::string_view) { prover.Add(row); }, at);
    if (!rung) {
        if (!OneLine(at.message) || at.at.line < 1 || at.at.column < 1)
            std::abort();
        return 0;
    }
    const touch::ProofResult result = prover.Finish();
    if (result.changes != *rung || result.changes > touch::kMaxRows)
        std::abort();
    return 0;
}

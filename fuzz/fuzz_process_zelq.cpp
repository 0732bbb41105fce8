// Fuzzes the interpreter: arbitrary method bytes at an arbitrary stage, flags and wide mode,
// with a retry on the same object as the program does when it lowers the stage.

#include "zelq/Zelq.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(const Zelq& zelq, int result) {
    if (result != 0 && result != 1) {
        std::abort();
    }
    if (zelq.m_nError < 0 || zelq.m_nError > Zelq::kOutputTooLong) {
        std::abort();
    }
    if (zelq.m_mirror.size() > static_cast<std::size_t>(Zelq::kMirrorLimit)) {
        std::abort();
    }
    // Finalisation adds at most a few characters per place to the capped raw notation.
    if (zelq.m_strNotation.size() > 8u * Zelq::kOutputLimit) {
        std::abort();
    }
    if (zelq.m_nLoopDepth != 0 || zelq.m_bMirror) {
        std::abort();
    }
    // The notation holds upper-case bell symbols, crosses, dots, the shorthand marks and
    // brace groups, and nothing that the notation's reader could take for another place.
    constexpr std::string_view kWritten = "1234567890ETABCDFGHJKLMNPQRSUVWYZ-xX.&+ {}";
    if (zelq.m_strNotation.find_first_not_of(kWritten) != std::string::npos) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int stage = input.ConsumeIntegralInRange<int>(-2, 120);
    const int retryStage = input.ConsumeIntegralInRange<int>(-2, 120);
    const int flags = input.ConsumeIntegral<std::uint8_t>();
    const bool wide = input.ConsumeBool();
    // Half the inputs get a header that accepts every stage, so the fuzzer spends its time
    // in the commands.
    const bool withHeader = input.ConsumeBool();
    std::string text = input.ConsumeRemainingBytesAsString();
    if (withHeader) {
        text = "@(\"F\",1,~,1|2,~,1|3,~,1)" + text;
    }

    Zelq zelq;
    zelq.m_strText = text;
    Check(zelq, zelq.ProcessZelq(stage, wide, flags, false));
    Check(zelq, zelq.ProcessZelq(retryStage, wide, flags, true));
    if (zelq.m_strSource != text) {
        std::abort();
    }
    return 0;
}

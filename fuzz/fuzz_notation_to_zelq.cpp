// Fuzzes the converter from standard place notation: any text at any stage either gives a
// one-line fault or a method that the interpreter runs at that stage, and only that stage.

#include "notation/convert/NotationToZelq.h"
#include "zelq/Zelq.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int stage = provider.ConsumeIntegralInRange(0, 40);
    const std::string name = provider.ConsumeRandomLengthString(300);
    const std::string notation = provider.ConsumeRemainingBytesAsString();

    std::string error;
    const auto text = notation::ZelqFromNotation(notation, stage, name, error);
    if (!text) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    Zelq zelq;
    zelq.m_strText = *text;
    if (zelq.ProcessZelq(stage, false, 49, false) != 1) {
        std::abort();
    }
    if (zelq.ProcessZelq(stage + 1, false, 49, true) != 0 || zelq.m_nError != 9) {
        std::abort();
    }
    return 0;
}

// Fuzzes the expression evaluator with arbitrary text and variable values.

#include "zelq/Zelq.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ExpressionParser<int> parser;
    parser.N = input.ConsumeIntegral<int>();
    parser.I = input.ConsumeIntegral<int>();
    parser.J = input.ConsumeIntegral<int>();
    parser.K = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const bool ok = parser.Evaluate(text);
    // Whatever the outcome, the evaluator is left ready for the next expression.
    const bool hasMessage = !parser.error.empty();
    if (ok != parser.ok || !parser.operators.empty() || ok == hasMessage ||
        (!ok && parser.result != 0)) {
        std::abort();
    }
    return 0;
}

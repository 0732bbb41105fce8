// The whole road of a library method, as the lead-head test takes it: convert its standard
// notation to Zelq, run the interpreter, parse the place notation and walk one lead. One
// iteration is one method, taken in turn from the methods library, so the figure is the cost
// of a method. The walk of one lead alone is measured beside it.

#include "braid/Braid.h"
#include "notation/convert/NotationToZelq.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/MethodsLibraryTsv.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Method = testdata::TsvMethod;

const std::vector<Method>& Library() {
    static const std::vector<Method> methods = testdata::ReadMethodsLibraryTsv(VANTREL_LIBRARY_TSV);
    return methods;
}

void BM_LibraryMethodPipeline(benchmark::State& state) {
    platform::ScopedRegistryBackend store(std::make_shared<platform::MemoryRegistry>());
    const std::vector<Method>& methods = Library();
    CBraid braid;
    braid.SetColourBells(false);
    std::size_t next = 0;
    std::string error;
    for (auto _ : state) {
        const Method& method = methods[next];
        next = (next + 1) % methods.size();
        const auto text =
            notation::ZelqFromNotation(method.notation, method.stage, method.title, error);
        if (!text || !braid.RebuildFromText(*text, method.stage))
            continue;
        for (int change = 0; change < method.leadLength; ++change)
            braid.Walk();
        benchmark::DoNotOptimize(braid.Table().data());
    }
    state.SetLabel(std::to_string(methods.size()) + " methods in turn");
}
BENCHMARK(BM_LibraryMethodPipeline);

// One lead of Cambridge Surprise Major (32 changes), the model loaded once.
void BM_WalkOneLead(benchmark::State& state) {
    platform::ScopedRegistryBackend store(std::make_shared<platform::MemoryRegistry>());
    CBraid braid;
    braid.SetColourBells(false);
    std::string error;
    const auto text =
        notation::ZelqFromNotation("-38-14-1258-36-14-58-16-78,12", 8, "Bench", error);
    braid.RebuildFromText(*text, 8);
    for (auto _ : state) {
        for (int change = 0; change < 32; ++change)
            braid.Walk();
        benchmark::DoNotOptimize(braid.Table().data());
    }
}
BENCHMARK(BM_WalkOneLead);

} // namespace

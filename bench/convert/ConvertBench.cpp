// The converter on methods of growing length, alone and with the interpreter running what it
// writes: converting a method should cost no more than running it.

#include "notation/convert/NotationToZelq.h"
#include "zelq/Zelq.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Sample {
    const char* notation;
    int stage;
};

constexpr Sample kSamples[] = {
    {"-36-14-12-36-14-56,12", 6},                          // Cambridge Surprise Minor
    {"-3T-14-125T-36-147T-58-169T-70-18-9T-10-ET,12", 12}, // Cambridge Surprise Maximus
    // Double Darrowby Surprise Major, the longest lead of the methods library (192 changes)
    {"-36-34-36-56-36-34-36-56-36-34-36-14-58-58-58-56-58-58-58-56-58-58-58-36-14-14-14-34-14-"
     "14-14-34-14-14-14-58-36-56-36-34-36-56-36-34-36-56-36-78,12",
     8},
};

void BM_Convert(benchmark::State& state) {
    const Sample& sample = kSamples[state.range(0)];
    std::string error;
    for (auto _ : state) {
        auto text = notation::ZelqFromNotation(sample.notation, sample.stage, "Bench", error);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Convert)->DenseRange(0, 2);

void BM_ConvertAndRun(benchmark::State& state) {
    const Sample& sample = kSamples[state.range(0)];
    std::string error;
    Zelq zelq;
    for (auto _ : state) {
        zelq.m_strText = *notation::ZelqFromNotation(sample.notation, sample.stage, "Bench", error);
        benchmark::DoNotOptimize(zelq.ProcessZelq(sample.stage, false, 49, false));
    }
}
BENCHMARK(BM_ConvertAndRun)->DenseRange(0, 2);

} // namespace

// Switching the window to a touch of 5,040 rows: the touch file read, its method imported, every
// row rung and kept, the proof, and the calls' marks worked out for the braid. It must fit well
// inside one frame (under 10 ms).
#include "braid/headless/TouchImport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// 360 leads of Plain Bob Triples, 14 changes each, with a bob every fifth lead: 5,040 rows.
std::string WriteTouch() {
    const std::string path = "/tmp/vantrel-bench-5040.touch";
    std::ofstream(path) << "7 bells\n5040 rows\nimport \"Plain Bob\"\n"
                           "course = 4p, b\nprove 72 course\n";
    return path;
}

void BM_SwitchTo5040(benchmark::State& state) {
    const std::string path = WriteTouch();
    const touch::Importer importer = headless::MethodImporter();
    std::string error;
    for (auto _ : state) {
        auto touch = headless::RingTouchFile(path, importer, error);
        if (!touch || touch->Changes() != 5040) {
            state.SkipWithError(error.empty() ? "not 5,040 rows" : error.c_str());
            break;
        }
        benchmark::DoNotOptimize(touch);
    }
}
BENCHMARK(BM_SwitchTo5040)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Times the parse of one place-notation string of a given length, and the opening of a method
 * catalogue store followed by reading each of its n path values.
 */
#include "notation/PlaceNotation.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"

#include <benchmark/benchmark.h>

#include <string>

// Parse of a long lead of place notation, as the interpreter writes it for 16 bells.
static void BM_ParseNotation(benchmark::State& state) {
    CPlaceNotation notation;
    std::string text;
    // Whole copies of the pattern are appended, so the text can run past the requested length. The
    // bytes figure uses its real size.
    while (text.size() < static_cast<std::size_t>(state.range(0))) {
        text += "x1Dx14.5D.16x34.{12}{16}.";
    }
    notation.m_zelq.m_strNotation = text;
    for (auto _ : state) {
        // The same text is parsed again on every iteration.
        notation.Parse();
        benchmark::DoNotOptimize(notation.m_changes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseNotation)->Arg(1 << 10)->Arg(32767);

// Opening a store on a catalogue of n methods and reading every path.
static void BM_OpenCatalogue(benchmark::State& state) {
    auto store = std::make_shared<platform::MemoryRegistry>();
    // The store is filled after this line, so the values put below are what the CRegistry opened
    // in the loop reads.
    platform::ScopedRegistryBackend use(store);
    for (int i = 1; i <= state.range(0); ++i) {
        store->Put(kMethodsKey, std::to_string(i),
                   platform::RegistryValue::Text("/home/ringer/methods/method-" +
                                                 std::to_string(i) + ".zelq"));
    }
    for (auto _ : state) {
        // The store is opened inside the loop, so each iteration also pays for the open, with read
        // access only.
        CRegistry methods;
        methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, platform::KEY_QUERY_VALUE);
        for (int i = 1; i <= state.range(0); ++i) {
            benchmark::DoNotOptimize(methods.Entry(std::to_string(i)).Text());
        }
    }
}
BENCHMARK(BM_OpenCatalogue)->Arg(10)->Arg(500);

// The braid's change step on a full-width surface, against a plain fill of the pixels one step
// writes. A step should cost the same whatever the surface's height (the scroll moves an
// origin, not the picture) and stay within twice the plain fill.
#include "braid/Braid.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "platform/sound/Beep.h"
#include "shell/config/ConfigKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;

// A settings store with the first-start values and the given zoom.
std::shared_ptr<platform::MemoryRegistry> Settings(int zoom) {
    auto store = std::make_shared<platform::MemoryRegistry>();
    const auto text = [](const char* value) { return platform::RegistryValue::Text(value); };
    store->Put(kConfigKey, "Zoom", platform::RegistryValue::Text(std::to_string(zoom)));
    store->Put(kConfigKey, "Show Treble", text("1"));
    for (auto [name, value] : {std::pair{"Bottom", "460"},
                               {"Top", "620"},
                               {"Intensity", "1.23"},
                               {"Gamma", "2.2"},
                               {"Red X", "0.67"},
                               {"Red Y", "0.33"},
                               {"Green X", "0.21"},
                               {"Green Y", "0.71"},
                               {"Blue X", "0.15"},
                               {"Blue Y", "0.06"},
                               {"White X", "0.3127"},
                               {"White Y", "0.3291"}})
        store->Put(kWavelengthKey, name, text(value));
    return store;
}

// One change of "None" (every pair crosses) at args (zoom, height).
void BM_Step(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    platform::ScopedRegistryBackend settings(Settings(zoom));
    CBraid braid;
    braid.SetMethod("None", kWidth, height);
    CDrawingSurface surface(kWidth, height);
    for (auto _ : state) {
        braid.Step(surface);
        benchmark::DoNotOptimize(surface.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * zoom);
}
BENCHMARK(BM_Step)->ArgNames({"zoom", "height"})->ArgsProduct({{1, 12}, {200, 2000}});

// A plain fill of the pixels one step writes: zoom rows of the full width.
void BM_PlainFill(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * zoom);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), ++colour);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * zoom);
}
BENCHMARK(BM_PlainFill)->ArgNames({"zoom"})->Arg(1)->Arg(12);

// The same fill moving up a picture of the surface's height, as the step's rows do: shows what
// the memory of a tall surface costs any drawing, not only the braid's.
void BM_PlainFillMoving(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height);
    std::uint32_t colour = 0;
    int row = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < zoom; ++pass, row = (row + 1) % height)
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * kWidth, kWidth, colour);
        ++colour;
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * zoom);
}
BENCHMARK(BM_PlainFillMoving)->ArgNames({"zoom", "height"})->ArgsProduct({{1, 12}, {200, 2000}});

} // namespace

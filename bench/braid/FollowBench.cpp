// The change step as the window runs it while following: four bells followed, lead ends ruled
// off and the row history kept two view heights deep. Against BM_Step, the history's copy of
// each row should stay a small part of the step.
#include "braid/Braid.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;

void BM_StepFollowing(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto store = std::make_shared<platform::MemoryRegistry>();
    store->Put(kConfigKey, "Zoom", platform::RegistryValue::Text(std::to_string(zoom)));
    store->Put(kConfigKey, "Follow", platform::RegistryValue::Text("2,5,7,9"));
    store->Put(kConfigKey, "Rule Off", platform::RegistryValue::Text("1"));
    platform::ScopedRegistryBackend settings(store);
    CBraid braid;
    braid.SetMethod("None", kWidth, height);
    braid.SetHistoryDepth(2 * height);
    CDrawingSurface surface(kWidth, height);
    for (auto _ : state) {
        braid.Step(surface);
        benchmark::DoNotOptimize(surface.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * zoom);
}
BENCHMARK(BM_StepFollowing)->ArgNames({"zoom", "height"})->ArgsProduct({{1, 12}, {200, 2000}});

} // namespace

// A key press to the strike in the sound stream. Each iteration takes one press through the
// path the window takes: the engine scores it and says which bell sounds, the mixer is handed
// the strike at the sample the press came on, and the audio thread's next block is rendered
// until the bell's first sample is written. The time per iteration is the program's share of
// the latency; the sound server's buffer (its block, reported as `block_ms`) comes on top.
// The other bells are rung on their rhythm in the same stream, as in practice.
#include "practice/Engine.h"
#include "sound/BellMixer.h"
#include "sound/StrikeTiming.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

practice::Setup Rounds(int stage, double blowMs) {
    practice::Setup setup;
    setup.stage = stage;
    setup.bells = {1};
    setup.blowMs = blowMs;
    setup.gapBlows = 1;
    return setup; // no method: rounds throughout, the same work a blow as any method
}

void BM_KeyPressToStrikeInStream(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1)); // frames the server asks for at once
    const sound::StrikeTiming timing =
        sound::MakeStrikeTiming(sound::kDefaultPealMinutes, sound::kDefaultGap, stage);
    const double blowMs = 1000.0 * timing.blowSamples / timing.sampleRate;
    auto engine = std::make_unique<practice::CPracticeEngine>(Rounds(stage, blowMs));
    auto mixer = std::make_unique<sound::CBellMixer>();
    mixer->Restart(timing);
    std::vector<float> out(static_cast<std::size_t>(block));
    const auto toSample = [&](double ms) {
        return static_cast<std::int64_t>(std::llround(ms * timing.sampleRate / 1000.0));
    };
    const auto toMs = [&](std::int64_t sample) { return sample * 1000.0 / timing.sampleRate; };
    std::int64_t presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // On to the ringer's blow: the other bells due before it into the stream, rendered.
        const double due = *engine->DueMs(0);
        for (const practice::Strike& s : engine->RunTo(due))
            mixer->StrikeAt(s.bell, toSample(s.ms));
        while (toMs(mixer->Position() + block) <= due)
            mixer->Render(out.data(), block);
        const std::int64_t blowsBefore = mixer->BlowsStruck();
        state.ResumeTiming();

        // The press, stamped when it came, through the engine into the mixer's next block.
        const std::optional<practice::Strike> strike = engine->Press(0, due);
        mixer->StrikeAt(strike->bell, std::max(toSample(strike->ms), mixer->Position()));
        while (mixer->BlowsStruck() == blowsBefore)
            mixer->Render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
        ++presses;
    }
    state.counters["presses"] = static_cast<double>(presses);
    state.counters["block_ms"] = 1000.0 * block / timing.sampleRate;
}
// A fixed count of presses: the timed part is microseconds, while the untimed part renders a
// blow's audio, so running until the timed part filled the usual half second took minutes.
BENCHMARK(BM_KeyPressToStrikeInStream)
    ->Iterations(400)
    ->Args({8, 128})
    ->Args({8, 441})
    ->Args({12, 128})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// The bells' cost and delay. BM_MixOneSecond renders one second of sound at the default peal
// speed once the ringing has settled (every bell still dying away is mixed); its
// `audio_seconds` rate says how many seconds of sound one second of a core makes, so its
// inverse is the share of real time the audio thread needs. BM_StrikeToDisplay runs the
// braid's pace on a 60 Hz frame clock and reports how long after each row's first blow the
// frame that brings it to the bottom is shown.
#include "sound/BellMixer.h"
#include "sound/StrikePacing.h"
#include "sound/StrikeTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace sound;

constexpr int kBlock = 512; // samples the server asks for at a time, about 12 ms

// Keeps the mixer's queue full of rows that move every bell: row r is rounds turned by r places.
void FeedRows(CBellMixer& mixer, std::vector<int>& row) {
    const int stage = static_cast<int>(row.size());
    for (;;) {
        const std::int64_t r = mixer.RowsPushed();
        for (int i = 0; i < stage; ++i)
            row[static_cast<std::size_t>(i)] = static_cast<int>((i + r) % stage);
        if (!mixer.PushRow(row.data(), stage))
            return;
    }
}

void BM_MixOneSecond(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    auto mixer = std::make_unique<CBellMixer>();
    mixer->Restart(MakeStrikeTiming(kDefaultPealMinutes, kDefaultGap, stage));
    std::vector<float> block(kBlock);
    std::vector<int> row(static_cast<std::size_t>(stage));
    for (int i = 0; i < 20 * kSampleRate / kBlock; ++i) { // 20 s: the ringing settles
        FeedRows(*mixer, row);
        mixer->Render(block.data(), kBlock);
    }
    for (auto _ : state) {
        for (int done = 0; done < kSampleRate; done += kBlock) {
            FeedRows(*mixer, row);
            mixer->Render(block.data(), kBlock);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["audio_seconds"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["voices"] = mixer->Sounding();
}
BENCHMARK(BM_MixOneSecond)->Arg(8)->Arg(33)->Unit(benchmark::kMillisecond);

void BM_StrikeToDisplay(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const StrikeTiming timing = MakeStrikeTiming(kDefaultPealMinutes, kDefaultGap, stage);
    const double frame = timing.sampleRate / 60.0;
    const int zoom = 12;
    double worstMs = 0, sumMs = 0;
    std::int64_t rowsSeen = 0;
    for (auto _ : state) {
        CStrikePacing pacing;
        pacing.Restart(timing, zoom);
        std::int64_t row = 1;
        for (int f = 0; row <= 100; ++f) {
            const auto heard = static_cast<std::int64_t>(f * frame);
            pacing.Frame(heard);
            for (; row <= pacing.RevealedRows() / zoom; ++row) {
                const double lagMs =
                    (heard - StrikeSample(timing, row, 0)) * 1000.0 / timing.sampleRate;
                worstMs = std::max(worstMs, lagMs);
                sumMs += lagMs;
                ++rowsSeen;
            }
        }
    }
    state.counters["worst_lag_ms"] = worstMs;
    state.counters["mean_lag_ms"] = rowsSeen ? sumMs / static_cast<double>(rowsSeen) : 0;
    state.counters["frame_ms"] = 1000.0 / 60;
}
BENCHMARK(BM_StrikeToDisplay)->Arg(8)->Arg(33);

} // namespace

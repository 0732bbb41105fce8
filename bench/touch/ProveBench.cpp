// The proof of a 5,040: every row of an extent on seven bells through the prover, rows
// compared by their rank rather than as text. The figure should stay well under a millisecond.
#include "touch/Proof.h"
#include "touch/Ring.h"
#include "touch/TouchFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The 5,040 rows of seven bells, rounds last, as a touch that comes round would ring them.
std::vector<touch::Row> Extent() {
    std::vector<touch::Row> rows;
    touch::Row row = touch::Rounds(7);
    while (std::next_permutation(row.begin(), row.end()))
        rows.push_back(row);
    rows.push_back(touch::Rounds(7));
    return rows;
}

void BM_Prove5040(benchmark::State& state) {
    const std::vector<touch::Row> rows = Extent();
    for (auto _ : state) {
        touch::CProver prover(7, 1);
        for (const touch::Row& row : rows)
            prover.Add(row);
        const touch::ProofResult result = prover.Finish();
        benchmark::DoNotOptimize(result.round);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_Prove5040)->Unit(benchmark::kMicrosecond);

// The same above eight bells, where rows are packed and hashed: 5,040 rows of twelve bells.
void BM_Prove5040Hashed(benchmark::State& state) {
    std::vector<touch::Row> rows;
    for (touch::Row row : Extent()) {
        for (unsigned char bell = 7; bell < 12; ++bell)
            row.push_back(bell);
        rows.push_back(row);
    }
    for (auto _ : state) {
        touch::CProver prover(12, 1);
        for (const touch::Row& row : rows)
            prover.Add(row);
        const touch::ProofResult result = prover.Finish();
        benchmark::DoNotOptimize(result.round);
    }
}
BENCHMARK(BM_Prove5040Hashed)->Unit(benchmark::kMicrosecond);

// Reading, ringing and proving the 5600 of Cambridge Surprise Major written out in its file.
void BM_RingAndProve5600(benchmark::State& state) {
    const char* text = "8 bells\nCambridge = &-3-4-25-36-4-5-6-7\n"
                       "p = Cambridge, +2\nb = Cambridge, +4\n"
                       "M  = p,p,b,p,p,p,p\nMW = p,p,b,b,p,p,p\nWH = p,p,p,b,p,p,b\n"
                       "H  = p,p,p,p,p,p,b\nprove 5(M, MW, WH, H, H)\n";
    for (auto _ : state) {
        std::string error;
        const auto touch = touch::ReadTouch(text, "bench.touch", {}, error);
        touch::CProver prover(touch->stage, touch->extents);
        touch::TextError at;
        touch::Ring(
            *touch, [&](const touch::Row& row, std::string_view) { prover.Add(row); }, at);
        benchmark::DoNotOptimize(prover.Finish().round);
    }
}
BENCHMARK(BM_RingAndProve5600)->Unit(benchmark::kMicrosecond);

} // namespace

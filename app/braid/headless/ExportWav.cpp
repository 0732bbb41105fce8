#include "braid/Braid.h"
#include "braid/headless/HeadlessModes.h"
#include "notation/catalogue/BundledMethods.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/registry/MemoryRegistry.h"
#include "res/Messages.h"
#include "sound/BellMixer.h"
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "sound/WavFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace headless {

namespace {

constexpr std::int64_t kMostDefaultChanges = 5040; // without --changes: a peal at most
constexpr double kRingOutSeconds = 3.0;            // after the last blow, the bells die away
constexpr int kBlock = 4096;                       // samples rendered at a time

// The braid's row now, in position order, bells numbered from 0.
std::vector<int> CurrentRow(const CBraid& braid) {
    const int stage = std::min(braid.m_nBells, static_cast<int>(braid.m_table.size()));
    std::vector<int> row(static_cast<std::size_t>(std::max(stage, 0)));
    for (int k = 0; k < stage; ++k)
        row[static_cast<std::size_t>(k)] = braid.m_table[static_cast<std::size_t>(k)].bell;
    return row;
}

// The rows to strike: rounds, then `changes` changes, or until rounds without a count.
std::vector<std::vector<int>> Rows(CBraid& braid, const Options& options) {
    CDrawingSurface nowhere; // the walk is wanted, not the picture
    std::vector<std::vector<int>> rows{CurrentRow(braid)};
    const std::int64_t limit = options.changes.value_or(kMostDefaultChanges);
    for (std::int64_t change = 0; change < limit; ++change) {
        braid.Step(nowhere);
        rows.push_back(CurrentRow(braid));
        if (!options.changes && braid.IsRounds())
            break;
    }
    return rows;
}

} // namespace

int RunExportWav(const Options& options) {
    // The rows depend on no setting: a private store keeps the user's settings untouched.
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    CBraid braid;
    const std::string method = options.method.empty() ? std::string("None") : options.method;
    const bool loaded =
        options.method.empty()
            ? braid.SetMethod("None", options.stage * braid.m_nZoom, 1)
            : braid.RebuildFromFile(FindMethodFile(method, BundledMethodDir()), options.stage);
    if (!loaded) {
        const std::string message(res::ZelqMessage(braid.m_notation.m_zelq.m_nError));
        std::fprintf(stderr, "vantrel: %s: %s\n", method.c_str(), message.c_str());
        return 1;
    }
    const sound::StrikeTiming timing =
        sound::MakeStrikeTiming(options.pealSpeed, options.handstrokeGap, braid.m_nBells);
    // Known before a row is walked, so a length past the format's limit fails at once.
    const std::int64_t rowCount = options.changes.value_or(kMostDefaultChanges) + 1;
    const auto ringOut = static_cast<std::int64_t>(kRingOutSeconds * timing.sampleRate);
    std::int64_t total = sound::StrikeSample(timing, rowCount - 1, timing.stage - 1) + ringOut;
    if (total > static_cast<std::int64_t>(sound::CWavWriter::kMostSamples)) {
        std::fprintf(stderr, "vantrel: %s: too many changes for a WAV file\n",
                     options.path.c_str());
        return 1;
    }
    const std::vector<std::vector<int>> rows = Rows(braid, options);
    total =
        sound::StrikeSample(timing, static_cast<std::int64_t>(rows.size()) - 1, timing.stage - 1) +
        ringOut;

    auto mixer = std::make_unique<sound::CBellMixer>();
    mixer->Restart(timing);
    std::string error;
    sound::CWavWriter writer;
    if (!writer.Open(options.path, timing.sampleRate, error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    std::vector<float> block(kBlock);
    std::size_t next = 0;
    for (std::int64_t done = 0; done < total; done += kBlock) {
        // The mixer holds a window of rows: those of this block and a few after.
        while (next < rows.size() &&
               mixer->PushRow(rows[next].data(), static_cast<int>(rows[next].size())))
            ++next;
        const int count = static_cast<int>(std::min<std::int64_t>(kBlock, total - done));
        mixer->Render(block.data(), count);
        writer.Write(block.data(), static_cast<std::size_t>(count));
    }
    if (!writer.Close(error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace headless

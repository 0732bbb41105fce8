#include "braid/Braid.h"
#include "braid/headless/ExportTarget.h"
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/MethodArgument.h"
#include "braid/headless/SpokenCalls.h"
#include "common/SafeFiles.h"
#include "platform/registry/MemoryRegistry.h"
#include "sound/BellMixer.h"
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "sound/WavFile.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace headless {

namespace {

constexpr std::int64_t kMostDefaultChanges = 5040; // without --changes: a peal at most
constexpr double kRingOutSeconds = 3.0;            // after the last blow, the bells die away
constexpr int kBlock = 4096;                       // samples rendered and written at a time
constexpr int kMostHours = 10;                     // the longest sound an export writes

volatile std::sig_atomic_t g_stopped = 0; // set by an interrupt: the export stops cleanly

void Stop(int) {
    g_stopped = 1;
}

// While it lives, an interrupt or a hang-up stops the export at the next block, so the
// unfinished file is removed and any old one kept; a kill still leaves the old file.
class CStopOnSignal {
public:
    CStopOnSignal() {
        g_stopped = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            m_previous[i] = std::signal(kSignals[i], Stop);
    }
    ~CStopOnSignal() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            std::signal(kSignals[i], m_previous[i]);
    }
    CStopOnSignal(const CStopOnSignal&) = delete;
    CStopOnSignal& operator=(const CStopOnSignal&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<void (*)(int), 3> m_previous{};
};

// Loads the method to strike; false, having said why on stderr.
bool Load(CBraid& braid, const Options& options, const MethodArgument& method) {
    const std::string& name = options.touch.empty() ? options.method : options.touch;
    const bool loaded = name.empty()          ? braid.RebuildNone(options.stage)
                        : method.text.empty() ? braid.RebuildFromFile(method.file, method.stage)
                                              : braid.RebuildFromText(method.text, method.stage);
    if (!loaded) {
        const std::string message =
            WhyNotLoaded(braid, name.empty() ? options.stage : method.stage);
        std::fprintf(stderr, "vantrel: %s: %s\n", name.empty() ? "None" : name.c_str(),
                     message.c_str());
    }
    return loaded;
}

// The rows to strike, one at a time: rounds, then `changes` changes, or up to rounds (at most
// a peal's) without a count. Only the row of the moment is held, whatever the length.
class CRowWalk {
public:
    CRowWalk(CBraid& braid, const Options& options)
        : m_braid(braid), m_limit(options.changes.value_or(kMostDefaultChanges)),
          m_untilRounds(!options.changes) {}

    // The next row in position order, bells numbered from 0; false after the last.
    bool Next(std::vector<int>& row) {
        if (m_done)
            return false;
        if (m_rows > 0)
            m_braid.Walk();
        const int stage = std::min(m_braid.Bells(), static_cast<int>(m_braid.Table().size()));
        row.resize(static_cast<std::size_t>(std::max(stage, 0)));
        for (int k = 0; k < stage; ++k)
            row[static_cast<std::size_t>(k)] = m_braid.Table()[static_cast<std::size_t>(k)].bell;
        ++m_rows;
        m_done = m_rows > m_limit || (m_untilRounds && m_rows > 1 && m_braid.IsRounds());
        return true;
    }

private:
    CBraid& m_braid;
    std::int64_t m_limit;    // changes after rounds, at most
    bool m_untilRounds;      // stop at rounds too
    std::int64_t m_rows = 0; // given so far, rounds included
    bool m_done = false;
};

// Rows the export strikes: known from --changes, otherwise walked once to rounds.
std::int64_t CountRows(const Options& options, const MethodArgument& method) {
    if (options.changes)
        return *options.changes + 1;
    CBraid braid;
    if (!Load(braid, options, method))
        return 0;
    CRowWalk walk(braid, options);
    std::vector<int> row;
    std::int64_t rows = 0;
    while (walk.Next(row))
        ++rows;
    return rows;
}

std::string Megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// Why a sound of `samples` samples is not written to `path` before any work, or "": longer
// than an export holds, or more than the disk has room for.
std::string WhyNotThisLong(const std::string& path, std::int64_t rows, std::int64_t samples,
                           int sampleRate) {
    const std::int64_t minutes = samples / sampleRate / 60;
    if (samples > std::int64_t{kMostHours} * 3600 * sampleRate ||
        static_cast<std::uint64_t>(samples) > sound::kMostWavSamples) {
        return "too many changes for a WAV file: " + std::to_string(rows - 1) + " changes take " +
               std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
               " min to ring, and an export holds at most " + std::to_string(kMostHours) +
               " hours (give fewer --changes or a faster --peal-speed)";
    }
    const auto bytes = static_cast<std::int64_t>(sound::WavFileBytes(samples));
    const std::int64_t room = files::FreeBytesFor(path);
    if (room >= 0 && room < bytes) {
        return "cannot write " + path + ": No space left on device (it needs " + Megabytes(bytes) +
               ", " + Megabytes(room) + " free)";
    }
    return {};
}

} // namespace

int RunExportWav(const Options& options) {
    // Before anything is struck: a FIFO, a device or the method itself is refused at once.
    const std::optional<MethodArgument> found =
        options.touch.empty()
            ? ExportMethod(options.method, options.stage, options.path, options.force)
            : ExportTouch(options.touch, options.path, options.force);
    if (!found)
        return 1;
    const MethodArgument& method = *found;
    const CallsToSpeak calls = CallsFor(options, sound::kSampleRate);
    // The rows depend on no setting: a private store keeps the user's settings untouched.
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    CBraid braid;
    if (!Load(braid, options, method))
        return 1;
    const sound::StrikeTiming timing =
        sound::MakeStrikeTiming(options.pealSpeed, options.handstrokeGap, braid.Bells());
    const std::int64_t rows = CountRows(options, method);
    if (rows == 0)
        return 1;
    const auto ringOut = static_cast<std::int64_t>(kRingOutSeconds * timing.sampleRate);
    const std::int64_t total = sound::StrikeSample(timing, rows - 1, timing.stage - 1) + ringOut;
    if (const std::string why = WhyNotThisLong(options.path, rows, total, timing.sampleRate);
        !why.empty()) {
        std::fprintf(stderr, "vantrel: %s\n", why.c_str());
        return 1;
    }

    std::string error;
    sound::CWavWriter writer;
    if (!writer.Open(options.path, timing.sampleRate, static_cast<std::uint64_t>(total), error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    auto mixer = std::make_unique<sound::CBellMixer>();
    mixer->Restart(timing);
    if (!calls.script.empty()) {
        // Without a voice the bells ring on alone, and the reason is told once.
        const sound::VoiceResult& voice = calls.voice.get();
        if (voice.words)
            mixer->SetWords(voice.words);
        else
            std::fprintf(stderr, "vantrel: %s; the bells are written without them\n",
                         voice.error.c_str());
    }
    auto said = calls.script.begin(); // the next word to hand to the mixer
    CRowWalk walk(braid, options);
    std::vector<int> row;
    bool rowWaits = false; // `row` is walked but the mixer had no room for it
    std::vector<float> block(kBlock);
    const CStopOnSignal stopOnSignal;
    for (std::int64_t done = 0; done < total && !g_stopped; done += kBlock) {
        // The mixer holds a window of rows: those of this block and a few after.
        while (rowWaits || walk.Next(row)) {
            rowWaits = !mixer->PushRow(row.data(), static_cast<int>(row.size()));
            if (rowWaits)
                break;
        }
        // The words of the rows handed in, each from its row's first blow.
        for (; said != calls.script.end() && said->row < mixer->RowsPushed(); ++said)
            mixer->Say(said->word, said->row);
        const int count = static_cast<int>(std::min<std::int64_t>(kBlock, total - done));
        mixer->Render(block.data(), count);
        if (!writer.Write(block.data(), static_cast<std::size_t>(count)))
            break; // the first failure ends the export: nothing more is struck
    }
    if (g_stopped) {
        std::fprintf(stderr, "vantrel: %s: stopped before the end; nothing written\n",
                     options.path.c_str());
        return 1;
    }
    if (!writer.Close(error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace headless

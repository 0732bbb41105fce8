// `vantrel --export-wav --touch` heard back for the conductor's voice: speech is found in the
// pull before each called lead end and as the touch comes round, and nowhere else. Speech is
// told from bells by its energy in the voice's band (300–3000 Hz) away from every partial of
// the bells, against a render of the same rows with no calls: the bells' strikes leave that
// band all but empty, a voice fills it.
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "sound/WavFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/VoiceCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Result = testprogram::ProgramRun;

// The program with `environment` ("NAME=value …", or "") before it.
Result RunVantrel(const std::string& arguments, const std::string& environment = {}) {
    return testprogram::RunProgram("env " + environment + " " + std::string(VANTREL_PROGRAM) + " " +
                                   arguments);
}

std::filesystem::path Temp(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("vantrel-calls-" + name);
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The touch exported, its WAV's bytes; empty, with the failure recorded, when it fails.
std::string Export(const std::string& name, const std::string& options,
                   const std::string& environment = {}, std::string* output = nullptr) {
    const std::filesystem::path path = Temp(name + ".wav");
    const Result result = RunVantrel("--export-wav " + path.string() + " --force --touch " +
                                         std::string(VANTREL_TOUCHES) + "/" + options,
                                     environment);
    EXPECT_EQ(result.status, 0) << result.output;
    if (output != nullptr)
        *output = result.output;
    std::string bytes = Bytes(path);
    std::filesystem::remove(path);
    return bytes;
}

std::vector<float> Samples(const std::string& bytes) {
    const std::filesystem::path path = Temp("read.wav");
    std::ofstream(path, std::ios::binary) << bytes;
    sound::WavData wav;
    std::string error;
    EXPECT_TRUE(sound::ReadWav(path.string(), wav, error)) << error;
    std::filesystem::remove(path);
    std::vector<float> samples;
    for (std::int16_t s : wav.samples)
        samples.push_back(s / 32768.0f);
    return samples;
}

constexpr int kFrame = 4096; // samples a spectrum: 10.8 Hz apart, so partials are parted
constexpr int kHop = 1024;   // 23 ms between spectra

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const auto turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const auto u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Each frame's energy between 300 and 3000 Hz, leaving out 30 Hz either side of every partial
// of the first `stage` bells.
std::vector<double> VoiceBand(const std::vector<float>& samples, int stage) {
    const double binHz = static_cast<double>(sound::kSampleRate) / kFrame;
    std::vector<bool> use(kFrame / 2, false);
    for (std::size_t bin = 0; bin < use.size(); ++bin) {
        const double hz = static_cast<double>(bin) * binHz;
        use[bin] = hz >= 300 && hz <= 3000;
        for (int bell = 0; bell < stage; ++bell)
            for (double partial : {0.25, 0.5, 0.6, 0.75, 1.0})
                if (std::abs(hz - partial * sound::NominalHz(bell)) < 30)
                    use[bin] = false;
    }
    std::vector<double> energies;
    std::vector<std::complex<double>> a(kFrame);
    for (std::size_t from = 0; from + kFrame <= samples.size(); from += kHop) {
        for (int i = 0; i < kFrame; ++i)
            a[static_cast<std::size_t>(i)] =
                samples[from + static_cast<std::size_t>(i)] *
                (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kFrame));
        Fft(a);
        double energy = 0;
        for (std::size_t bin = 0; bin < use.size(); ++bin)
            energy += use[bin] ? std::norm(a[bin]) : 0.0;
        energies.push_back(energy);
    }
    return energies;
}

struct Window {
    std::int64_t from, to; // samples
    const char* what;
};

// The 120 of Plain Bob Minor: bobs at the lead ends of rows 12, 60, 72 and 120, each called
// at the handstroke a whole pull before (rows 9, 57, 69, 117), "That's all" in the last of
// those pulls, and "Stand" as rounds come at row 120.
TEST(SpokenCalls, areHeardInThePullBeforeEachCalledLeadEndAndNowhereElse) {
    const std::string spoken = Export("spoken", "plain-bob-minor-120.touch");
    const std::string bells = Export("bells", "plain-bob-minor-120.touch --no-calls");
    ASSERT_FALSE(spoken.empty());
    ASSERT_EQ(spoken.size(), bells.size()) << "the same rows";
    ASSERT_NE(spoken, bells);
    const std::vector<double> withVoice = VoiceBand(Samples(spoken), 6);
    const std::vector<double> alone = VoiceBand(Samples(bells), 6);

    const sound::StrikeTiming timing = sound::MakeStrikeTiming(180, 1, 6);
    std::vector<Window> windows;
    for (std::int64_t leadEnd : {12, 60, 72, 120})
        windows.push_back({sound::StrikeSample(timing, leadEnd - 3, 0),
                           sound::StrikeSample(timing, leadEnd, 0), "the pull before a bob"});
    windows.push_back({sound::StrikeSample(timing, 120, 0),
                       sound::StrikeSample(timing, 120, 0) + sound::kSampleRate, "Stand"});

    std::vector<int> heard(windows.size(), 0);
    std::vector<std::int64_t> firstHeard(windows.size(), -1);
    for (std::size_t f = 0; f < withVoice.size(); ++f) {
        // Speech: the band holds many times what the bells alone put there.
        if (withVoice[f] < 10 * alone[f] + 1e-3)
            continue;
        const auto start = static_cast<std::int64_t>(f) * kHop;
        const std::int64_t centre = start + kFrame / 2;
        bool placed = false;
        for (std::size_t w = 0; w < windows.size(); ++w) {
            // A frame hears kFrame samples: one reaching into a window hears the word in it.
            if (start + kFrame <= windows[w].from || start >= windows[w].to)
                continue;
            placed = true;
            ++heard[w];
            if (firstHeard[w] < 0)
                firstHeard[w] = centre; // where the frame hears most
        }
        EXPECT_TRUE(placed) << "speech at " << static_cast<double>(centre) / sound::kSampleRate
                            << " s, outside every call";
    }
    for (std::size_t w = 0; w < windows.size(); ++w) {
        EXPECT_GE(heard[w], 8) << windows[w].what << " at "
                               << static_cast<double>(windows[w].from) / sound::kSampleRate
                               << " s: no speech";
        // The word begins on the window's first blow: the first frame to hear it is centred
        // from a hop before that blow to 100 ms after it, as a word's first sounds (the "s" of
        // "Stand", above the band) are heard before its vowel. A blow is 252 ms.
        EXPECT_GE(firstHeard[w], windows[w].from - kHop) << windows[w].what;
        EXPECT_LE(firstHeard[w], windows[w].from + sound::kSampleRate / 10) << windows[w].what;
    }
}

// No voice (its data files are not where it looks), calls turned off in the settings, or a
// part of the touch before any call: the bells alone, to the byte, as --no-calls writes them.
TEST(SpokenCalls, withoutAVoiceOrWithCallsOffTheBellsAreWrittenAlone) {
    const std::filesystem::path empty = Temp("no-voice");
    std::filesystem::create_directories(empty / "espeak-ng-data");
    const std::filesystem::path home = Temp("calls-off");
    std::filesystem::create_directories(home / "Qerano");
    std::ofstream(home / "Qerano" / "Vantrel.conf") << "[Config]\nSpeak Calls=0\n";

    const std::string bells = Export("alone", "plain-bob-minor-120.touch --no-calls");
    std::string said;
    EXPECT_EQ(Export("no-voice", "plain-bob-minor-120.touch", "ESPEAK_DATA_PATH=" + empty.string(),
                     &said),
              bells);
    const std::string message = "vantrel: no voice for the calls: the speech synthesiser eSpeak "
                                "NG cannot start (No such file or directory); the bells are "
                                "written without them\n";
    EXPECT_EQ(said, message) << "said once";
    EXPECT_EQ(Export("off", "plain-bob-minor-120.touch", "XDG_CONFIG_HOME=" + home.string(), &said),
              bells);
    EXPECT_EQ(said, "");
    std::filesystem::remove_all(empty);
    std::filesystem::remove_all(home);

    // Six changes of the touch, before its first call, are its method's plain course.
    const std::filesystem::path plain = Temp("plain.wav");
    const Result result = RunVantrel("--export-wav " + plain.string() +
                                     " --force --method plain-bob --stage 6 --changes 6");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(Export("start", "plain-bob-minor-120.touch --changes 6"), Bytes(plain));
    std::filesystem::remove(plain);
}

// Speech data damaged so the synthesiser would die (scrambled programs) or wait for ever (a
// FIFO): the touch is written whole, its bells alone, and the reason said once.
TEST(SpokenCalls, damagedVoiceDataLeavesTheBellsToRingAlone) {
    const std::string bells = Export("alone-2", "plain-bob-minor-120.touch --no-calls");
    const struct {
        void (*damage)(const testvoice::CVoiceCopy&);
        const char* reason;
    } cases[] = {
        {[](const testvoice::CVoiceCopy& c) { c.Scramble("phonindex"); },
         "no voice for the calls: the speech synthesiser stopped"},
        {[](const testvoice::CVoiceCopy& c) { c.MakeFifo("phondata"); },
         "no voice for the calls: the speech synthesiser's data cannot be used: phondata is not "
         "a regular file; the bells are written without them\n"},
    };
    for (const auto& test : cases) {
        if (!testvoice::kSynthesiserDiesAlone && test.damage == cases[0].damage)
            continue; // it would die in the program's own process under the sanitizer
        const testvoice::CVoiceCopy copy;
        test.damage(copy);
        std::string said;
        EXPECT_EQ(Export("damaged", "plain-bob-minor-120.touch", copy.Environment(), &said), bells);
        EXPECT_EQ(said.rfind("vantrel: ", 0), 0u) << said;
        EXPECT_NE(said.find(test.reason), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    }
}

// FNV-1a, 64 bits.
std::uint64_t Digest(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}

// A plain course is written to the byte as the mixer without a voice writes it: the digest of
// this export at six bells' own peal speed (329.7 ms a blow). The bells' own sound or pace
// changed on purpose changes it too.
TEST(SpokenCalls, aPlainCourseIsWrittenAsBeforeTheVoice) {
    const std::filesystem::path plain = Temp("plain-course.wav");
    const Result result = RunVantrel("--export-wav " + plain.string() +
                                     " --force --method plain-bob --stage 6 --changes 60");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string bytes = Bytes(plain);
    std::filesystem::remove(plain);
    EXPECT_EQ(bytes.size(), 12360644u);
    EXPECT_EQ(Digest(bytes), 13867937592134492765u);
}

} // namespace

// The conductor's words from the speech synthesiser: each heard, of a word's length, at the
// mixer's rate, its sound in the voice's band; made once however often it is asked for.
#include "sound/Speech.h"
#include "tests/support/VoiceCopy.h"

#include <gtest/gtest.h>

#include <string_view>

#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>

namespace {

using namespace sound;

// The share of the word's energy between `low` and `high` Hz (a plain DFT over its samples
// taken every few hertz: the words are short, and this runs once).
double ShareBetween(const std::vector<float>& samples, int rate, double low, double high) {
    double inside = 0.0, all = 0.0;
    const std::size_t n = std::min<std::size_t>(samples.size(), 8192);
    for (double hz = 50.0; hz < rate / 2.0; hz += 25.0) {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += static_cast<double>(samples[i]) *
                   std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        const double power = std::norm(sum);
        all += power;
        if (hz >= low && hz <= high)
            inside += power;
    }
    return all > 0 ? inside / all : 0.0;
}

TEST(Speech, theConductorsWordsAreSpokenAtTheMixersRate) {
    const std::vector<std::string> texts = {"Bob", "Single", "That's all", "Stand"};
    const VoiceResult voice = SynthesiseWords(texts, 44100);
    ASSERT_TRUE(voice.words) << voice.error;
    EXPECT_TRUE(voice.error.empty());
    EXPECT_EQ(voice.words->SampleRate(), 44100);
    for (const std::string& text : texts) {
        const SpokenWord* word = voice.words->Find(text);
        ASSERT_NE(word, nullptr) << text;
        const double seconds = static_cast<double>(word->samples.size()) / 44100;
        EXPECT_GT(seconds, 0.15) << text;
        EXPECT_LT(seconds, 1.2) << text; // a call, not a sentence
        float peak = 0.0f;
        for (float s : word->samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 1.0f, 0.05f) << text;
        EXPECT_LT(std::abs(word->samples.front()), 0.05f) << text << ": no click at the start";
        EXPECT_GT(ShareBetween(word->samples, 44100, 80, 4000), 0.8) << text;
    }
    EXPECT_EQ(voice.words->Find("Go"), nullptr);
}

// While the synthesiser is busy with something long, PrepareVoice still returns at once: the
// words are made on a thread of their own, and every later call shares them.
TEST(Speech, preparedOnceOnAThreadOfItsOwn) {
    std::string sentence;
    for (int i = 0; i < 20; ++i)
        sentence += "The treble leads and the bells come round at the end of the touch. ";
    std::thread busy([&sentence] { (void)SynthesiseWords({sentence}, 8000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // it has begun

    const std::vector<std::string> texts = {"Bob", "Stand"};
    const std::shared_future<VoiceResult> first = PrepareVoice(texts, 48000);
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the caller does not wait for the synthesis";
    const std::shared_future<VoiceResult> again = PrepareVoice(texts, 48000);
    ASSERT_TRUE(first.get().words) << first.get().error;
    EXPECT_EQ(again.get().words, first.get().words) << "made once";
    EXPECT_EQ(first.get().words->SampleRate(), 48000);
    EXPECT_GT(first.get().milliseconds, 0.0);
    EXPECT_NE(PrepareVoice({"Bob"}, 48000).get().words, first.get().words);
    busy.join();
}

// The synthesiser's data damaged as a copy on a disk might be: no crash and no hang, no words,
// and the reason. A whole copy speaks, so each case fails by its damage alone.
struct Damage {
    const char* name;
    void (*damage)(const testvoice::CVoiceCopy&);
    const char* reason; // "" for none
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedVoice : public testing::TestWithParam<Damage> {};

TEST_P(DamagedVoice, givesNoWordsAndSaysWhy) {
    if (!testvoice::kSynthesiserDiesAlone &&
        std::string_view(GetParam().reason) == "the speech synthesiser stopped")
        GTEST_SKIP() << "the synthesiser runs in this process under the sanitizer";
    const testvoice::CVoiceCopy copy;
    GetParam().damage(copy);
    const auto began = std::chrono::steady_clock::now();
    const VoiceResult voice = SynthesiseWords({"Bob", "Stand"}, 44100);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("[ measured ] %s: %.2f s\n", GetParam().name, seconds);
    if (*GetParam().reason == '\0') {
        EXPECT_TRUE(voice.words) << voice.error;
        return;
    }
    EXPECT_FALSE(voice.words);
    EXPECT_EQ(voice.error.rfind("no voice for the calls: ", 0), 0u) << voice.error;
    EXPECT_NE(voice.error.find(GetParam().reason), std::string::npos) << voice.error;
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedVoice,
    testing::ValuesIn(std::vector<Damage>{
        {"Whole", [](const testvoice::CVoiceCopy&) {}, ""},
        {"PhontabCut", [](const testvoice::CVoiceCopy& c) { c.Cut("phontab", 100); },
         "phontab is damaged (its tables run past its 100 bytes)"},
        {"PhontabRandom", [](const testvoice::CVoiceCopy& c) { c.Scramble("phontab"); },
         "phontab is damaged"},
        // Programs no check can read: the synthesiser dies, in its own process.
        {"PhonindexRandom", [](const testvoice::CVoiceCopy& c) { c.Scramble("phonindex"); },
         "the speech synthesiser stopped"},
        {"PhondataFifo", [](const testvoice::CVoiceCopy& c) { c.MakeFifo("phondata"); },
         "phondata is not a regular file"},
        {"DictionaryFifo", [](const testvoice::CVoiceCopy& c) { c.MakeFifo("en_dict"); },
         "en_dict is not a regular file"},
        {"VoiceFifo", [](const testvoice::CVoiceCopy& c) { c.MakeFifo("lang/gmw/en"); },
         "lang/gmw/en is not a regular file"},
    }),
    [](const testing::TestParamInfo<Damage>& run) { return run.param.name; });

} // namespace

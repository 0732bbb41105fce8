// The conductor's words from the speech synthesiser: each heard, of a word's length, at the
// mixer's rate, its sound in the voice's band; made once however often it is asked for.
#include "sound/Speech.h"

#include <gtest/gtest.h>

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

} // namespace

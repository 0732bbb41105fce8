#include "platform/sound/Beep.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// Rising zero crossings: one per period of a sine.
int RisingCrossings(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings;
}

struct ToneCase {
    int frequencyHz, durationMs, sampleRate;
};
class Tone : public testing::TestWithParam<ToneCase> {};

TEST_P(Tone, hasTheFrequencyAndLengthAsked) {
    const ToneCase c = GetParam();
    const std::vector<std::int16_t> samples =
        platform::MakeTone(c.frequencyHz, c.durationMs, c.sampleRate);
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(c.sampleRate) * c.durationMs / 1000);
    const double periods = c.frequencyHz * (c.durationMs / 1000.0);
    EXPECT_NEAR(RisingCrossings(samples), periods, 1.0);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GT(*high, 5000); // audible, not silence
    EXPECT_LT(*low, -5000);
}

INSTANTIATE_TEST_SUITE_P(Tones, Tone,
                         testing::ValuesIn(std::vector<ToneCase>{
                             {1500, 40, 44100}, // the braid's rounds beep
                             {440, 250, 44100},
                             {1000, 100, 8000},
                             {37, 1000, 48000},
                         }));

TEST(Tone, startsAndEndsQuietly) {
    const std::vector<std::int16_t> samples = platform::MakeTone(1500, 40, 44100);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 200);
}

TEST(Tone, noToneForArgumentsThatMakeNone) {
    for (auto [f, ms, rate] : std::vector<std::tuple<int, int, int>>{{0, 40, 44100},
                                                                     {-5, 40, 44100},
                                                                     {1500, 0, 44100},
                                                                     {1500, -1, 44100},
                                                                     {1500, 40, 0},
                                                                     {30000, 40, 44100}})
        EXPECT_TRUE(platform::MakeTone(f, ms, rate).empty()) << f << " " << ms << " " << rate;
}

TEST(Tone, veryLongRequestIsCut) {
    EXPECT_EQ(platform::MakeTone(1500, 2147483647, 8000).size(),
              static_cast<std::size_t>(8000) * platform::kLongestBeepMs / 1000);
}

TEST(Beep, handlerReceivesTheBeepInsteadOfTheSpeaker) {
    std::vector<std::pair<int, int>> heard;
    platform::SetBeepHandler([&](int f, int ms) { heard.emplace_back(f, ms); });
    platform::Beep(1500, 40);
    platform::SetBeepHandler({});
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1500, 40}}));
}

TEST(Beep, withoutASoundServerReturnsAtOnce) {
    // Point at a socket that is not there; the call must neither wait nor start a server.
    setenv("PULSE_SERVER", "unix:/nonexistent/vantrel-test/native", 1);
    const auto start = std::chrono::steady_clock::now();
    platform::Beep(1500, 40);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    unsetenv("PULSE_SERVER");
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

// A server that takes the connection and never answers would hold a caller that waited for it
// for as long as it likes; the beep is played on a thread of its own, so the caller goes on.
TEST(Beep, silentSoundServerDoesNotHoldTheCaller) {
    char dir[] = "/tmp/vantrel-beep-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/native";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) // later beeps wait behind the first, not in the caller
        platform::Beep(1500, 40);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    unsetenv("PULSE_SERVER");
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
    close(listener); // the player's connection fails now and it waits for the next beep
    unlink(path.c_str());
    rmdir(dir);
}

} // namespace

// The player through a real sound server: a PulseAudio daemon of the test's own with a null
// sink, recorded from the sink's monitor by parec, and the first rows' strikes found in the
// recording in order and on their beat. Then the server is lost as a user's is: killed and
// started again, or stopped and continued; the player finds it again by itself, is heard again,
// holds one stream, and no call on it waits meanwhile. Skipped, with the reason, where
// PulseAudio cannot start.
#include "platform/bells/BellPlayer.h"
#include "sound/BellTuning.h"
#include "sound/StrikePacing.h"
#include "sound/StrikeTiming.h"
#include "tests/bells/Listening.h"
#include "tests/bells/PrivatePulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

using testpulse::PrivatePulse;
using testpulse::ReadFloats;

TEST(LivePlayer, firstRowsAreHeardInOrderOnTheirBeat) {
    PrivatePulse pulse;
    if (!pulse.Start())
        GTEST_SKIP() << pulse.Why();
    const std::string server = pulse.Server();
    const std::string recording = pulse.Home() + "/recording.raw";
    auto parec = pulse.Record(recording);
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // parec connects

    // Plain Bob Minor's first rows, bells numbered from 0.
    const std::vector<std::vector<int>> rows = {
        {0, 1, 2, 3, 4, 5}, {1, 0, 3, 2, 5, 4}, {1, 3, 0, 5, 2, 4}, {3, 1, 5, 0, 4, 2}};
    const sound::StrikeTiming timing = sound::MakeStrikeTiming(120, 1, 6);
    const std::int64_t last = sound::StrikeSample(timing, 3, 5);
    std::vector<std::pair<std::int64_t, std::int64_t>> clock; // (wall ns, heard samples)
    {
        platform::CBellPlayer player;
        player.Start(timing, 1.0, NowNs(), server);
        for (const auto& row : rows)
            player.PushRow(row.data(), static_cast<int>(row.size()));
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        std::int64_t heard = 0;
        while (heard < last + sound::kSampleRate / 2 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::int64_t now = NowNs();
            heard = player.HeardSamples(now);
            if (heard > 0)
                clock.emplace_back(now, heard);
        }
        EXPECT_EQ(player.CurrentState(), platform::CBellPlayer::State::Playing);
        EXPECT_GE(heard, last) << "the server's clock did not reach the last blow in time";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    parec->End();
    const std::vector<float> samples = ReadFloats(recording);

    std::vector<double> nominals;
    for (int bell = 0; bell < 6; ++bell)
        nominals.push_back(sound::NominalHz(bell));
    const std::vector<double> onsets = listening::Onsets(samples, timing.sampleRate, nominals);
    // The pulls of rounds before row 0, rung as it is, then the four rows.
    const std::size_t blows = 6 * (4 - sound::kFirstRow);
    ASSERT_GE(onsets.size(), blows) << samples.size() << " samples recorded";
    std::vector<double> offsetsMs;
    for (std::size_t i = 0; i < blows; ++i) {
        const auto row = static_cast<std::int64_t>(i / 6) + sound::kFirstRow;
        const int place = static_cast<int>(i % 6);
        EXPECT_EQ(listening::StruckNominal(samples, timing.sampleRate, onsets[i], nominals),
                  rows[static_cast<std::size_t>(std::max<std::int64_t>(row, 0))][i % 6])
            << "blow " << i;
        const double scheduled =
            static_cast<double>(sound::StrikeSample(timing, row, place) -
                                sound::StrikeSample(timing, sound::kFirstRow, 0));
        offsetsMs.push_back((onsets[i] - onsets[0] - scheduled) * 1000.0 / timing.sampleRate);
    }
    const double spread = listening::StandardDeviation(offsetsMs);
    EXPECT_LT(spread, 1.0);

    // The server's clock against the wall: how far a reading strays from the straight line.
    std::vector<double> straysMs;
    if (clock.size() > 10) {
        const auto& [t0, h0] = clock.front();
        const auto& [t1, h1] = clock.back();
        const double rate = static_cast<double>(h1 - h0) / static_cast<double>(t1 - t0);
        for (const auto& [t, h] : clock)
            straysMs.push_back((h - h0 - rate * static_cast<double>(t - t0)) * 1000.0 /
                               timing.sampleRate);
    }
    std::printf("recorded strikes off the schedule: sd %.3f ms; server clock against the wall: "
                "sd %.3f ms over %zu readings\n",
                spread, listening::StandardDeviation(straysMs), clock.size());
    // The braid follows this clock: it must run on evenly, not stand while the sink settles.
    EXPECT_LT(listening::StandardDeviation(straysMs), 5.0);
}

// The player driven as the window drives it: every 10 ms the clock is read and rows of rounds
// are handed in as far ahead as the pacing asks. Every call is timed: none may wait on the
// server, whatever state it is in.
class Ringer {
public:
    using State = platform::CBellPlayer::State;

    explicit Ringer(const std::string& server) : m_server(server) { Start(); }

    void Start() {
        Timed([&] { m_player.Start(m_timing, 1.0, NowNs(), m_server); });
        m_pacing.Restart(m_timing, 1);
        m_lastHeard = 0;
    }
    void Stop() {
        Timed([&] { m_player.Stop(); });
    }

    // Rings on until `done` or `limit`; true when `done`.
    bool RingUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done() && Clock::now() < deadline)
            Ring();
        return done();
    }
    bool RingUntilState(State state, std::chrono::milliseconds limit) {
        return RingUntil([&] { return m_player.CurrentState() == state; }, limit);
    }
    void RingFor(std::chrono::milliseconds span) {
        RingUntil([] { return false; }, span);
    }

    State CurrentState() const { return m_player.CurrentState(); }
    std::int64_t Heard() const { return m_lastHeard; }
    double LongestCallMs() const { return m_longestCallMs; }
    bool ClockWentBack() const { return m_clockWentBack; }

private:
    void Ring() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::int64_t heard = 0;
        Timed([&] { heard = m_player.HeardSamples(NowNs()); });
        if (heard < m_lastHeard)
            m_clockWentBack = true;
        m_lastHeard = heard;
        const std::int64_t needed = m_pacing.RowsNeeded(heard);
        const int rounds[] = {0, 1, 2, 3, 4, 5};
        Timed([&] {
            while (m_player.RowsPushed() < needed && m_player.PushRow(rounds, 6)) {
            }
        });
    }
    void Timed(const std::function<void()>& call) {
        const auto before = Clock::now();
        call();
        const std::chrono::duration<double, std::milli> took = Clock::now() - before;
        m_longestCallMs = std::max(m_longestCallMs, took.count());
    }

    std::string m_server;
    sound::StrikeTiming m_timing = sound::MakeStrikeTiming(120, 1, 6);
    sound::CStrikePacing m_pacing;
    platform::CBellPlayer m_player;
    std::int64_t m_lastHeard = 0;
    double m_longestCallMs = 0;
    bool m_clockWentBack = false;
};

using State = platform::CBellPlayer::State;
using std::chrono::milliseconds;
using std::chrono::seconds;

double SecondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// What the null sink's monitor heard while `ring` went on: the loudest sample, the strikes
// found, and how many of them followed the one before in rounds (the rows the ringer hands in).
struct Heard {
    float peak = 0;
    std::size_t strikes = 0;
    std::size_t inRounds = 0;
};

Heard Listen(const PrivatePulse& pulse, const std::function<void()>& ring) {
    const std::string recording = pulse.Home() + "/after.raw";
    auto parec = pulse.Record(recording);
    ring();
    parec->End();
    const std::vector<float> samples = ReadFloats(recording);
    std::vector<double> nominals;
    for (int bell = 0; bell < 6; ++bell)
        nominals.push_back(sound::NominalHz(bell));
    const std::vector<double> onsets = listening::Onsets(samples, sound::kSampleRate, nominals);
    Heard heard{testpulse::Peak(samples), onsets.size(), 0};
    int previous = -1;
    for (double onset : onsets) {
        const int bell = listening::StruckNominal(samples, sound::kSampleRate, onset, nominals);
        heard.inRounds += previous >= 0 && bell == (previous + 1) % 6 ? 1 : 0;
        previous = bell;
    }
    return heard;
}

TEST(LivePlayer, aServerKilledAndStartedAgainIsFoundAndHeardWithoutTurningSoundOffAndOn) {
    PrivatePulse pulse;
    if (!pulse.Start())
        GTEST_SKIP() << pulse.Why();
    Ringer ringer(pulse.Server());
    ASSERT_TRUE(ringer.RingUntilState(State::Playing, seconds(10)));

    pulse.Kill();
    const auto killed = Clock::now();
    ASSERT_TRUE(ringer.RingUntilState(State::Silent, seconds(10)));
    const double noticed = SecondsSince(killed);
    const std::int64_t heardAtLoss = ringer.Heard();
    ringer.RingFor(milliseconds(2500)); // tries that find nothing
    EXPECT_EQ(ringer.CurrentState(), State::Silent);
    EXPECT_GT(ringer.Heard(), heardAtLoss + sound::kSampleRate) << "the silent clock stood";

    ASSERT_TRUE(pulse.Start());
    const auto restarted = Clock::now();
    double found = -1;
    // Heard from the start: parec itself takes a while to record from a new server.
    const Heard heard = Listen(pulse, [&] {
        if (ringer.RingUntilState(State::Playing, seconds(10)))
            found = SecondsSince(restarted);
        ringer.RingFor(seconds(4));
    });
    ASSERT_GE(found, 0.0) << "the player did not find the server again by itself";
    EXPECT_EQ(pulse.BellsStreams(), 1);
    EXPECT_GT(heard.peak, 0.05f) << "silence after the server came back";
    EXPECT_GE(heard.strikes, 6u);                      // blows 168 ms apart
    EXPECT_GE(heard.inRounds * 10, heard.strikes * 8); // the rows on from where they were
    EXPECT_FALSE(ringer.ClockWentBack());
    EXPECT_LT(ringer.LongestCallMs(), 100.0);
    std::printf("killed: silent after %.2f s; started again: playing after %.2f s; peak %.2f, "
                "%zu strikes heard, %zu after the bell before in rounds; longest call %.1f ms\n",
                noticed, found, static_cast<double>(heard.peak), heard.strikes, heard.inRounds,
                ringer.LongestCallMs());
}

// A stopped server keeps its socket and answers nothing. Whether the player is left alone or
// started again meanwhile (a rebuilt braid, or the sound turned off and on), the server that
// wakes holds exactly one stream of ours, and it sounds.
TEST(LivePlayer, aServerStoppedAndContinuedHoldsOneStreamAndIsHeard) {
    struct Case {
        const char* name;
        bool restartDuringTheStop;
    };
    for (const Case& c : {Case{"left alone", false}, Case{"started again meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        PrivatePulse pulse;
        if (!pulse.Start())
            GTEST_SKIP() << pulse.Why();
        Ringer ringer(pulse.Server());
        ASSERT_TRUE(ringer.RingUntilState(State::Playing, seconds(10)));
        ringer.RingFor(milliseconds(500));
        const int before = pulse.BellsStreams();
        EXPECT_EQ(before, 1);

        pulse.Pause();
        const auto stopped = Clock::now();
        if (c.restartDuringTheStop) {
            ringer.RingFor(milliseconds(300));
            ringer.Start();
            ringer.RingFor(milliseconds(300));
            ringer.Start();
            ringer.RingFor(milliseconds(300));
            ringer.Stop();
            ringer.Start();
        }
        EXPECT_TRUE(ringer.RingUntilState(State::Silent, seconds(10)))
            << "a server that answers nothing was not noticed";
        const double noticed = SecondsSince(stopped);
        ringer.RingUntil([&] { return SecondsSince(stopped) > 5.0; }, seconds(10));

        pulse.Continue();
        const auto continued = Clock::now();
        EXPECT_TRUE(ringer.RingUntilState(State::Playing, seconds(10)));
        const double found = SecondsSince(continued);
        // Connections closed during the stop are dropped as the server reads them; then one.
        int streams = -1;
        ringer.RingUntil(
            [&] {
                streams = pulse.BellsStreams();
                return streams == 1;
            },
            seconds(10));
        EXPECT_EQ(streams, 1);
        int most = 0;
        for (int i = 0; i < 5; ++i) {
            ringer.RingFor(milliseconds(200));
            most = std::max(most, pulse.BellsStreams());
        }
        EXPECT_EQ(most, 1) << "a stream came back after the server settled";
        const Heard heard = Listen(pulse, [&] { ringer.RingFor(seconds(3)); });
        EXPECT_GT(heard.peak, 0.05f) << "silence after the server woke";
        EXPECT_GE(heard.strikes, 6u);
        EXPECT_GE(heard.inRounds * 10, heard.strikes * 8);
        EXPECT_FALSE(ringer.ClockWentBack());
        EXPECT_LT(ringer.LongestCallMs(), 100.0);
        std::printf("%s: streams before %d, after %d (most %d); silent %.2f s after the stop; "
                    "playing %.2f s after it went on; peak %.2f, %zu strikes, %zu in rounds; "
                    "longest call %.1f ms\n",
                    c.name, before, streams, most, noticed, found, static_cast<double>(heard.peak),
                    heard.strikes, heard.inRounds, ringer.LongestCallMs());
    }
}

} // namespace

// The player through a real sound server: a PulseAudio daemon of the test's own with a null
// sink, recorded from the sink's monitor by parec, and the first rows' strikes found in the
// recording in order and on their beat. Skipped, with the reason, where PulseAudio cannot start.
#include "platform/bells/BellPlayer.h"
#include "sound/BellTuning.h"
#include "sound/StrikeTiming.h"
#include "tests/bells/Listening.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// A process of the test's own, ended (politely, then not) whatever way the test leaves.
class Child {
public:
    // Runs `argv` with HOME and XDG_RUNTIME_DIR in `home`, stdout to `output` (or discarded).
    Child(const std::vector<std::string>& argv, const std::string& home,
          const std::string& output = "/dev/null") {
        m_pid = fork();
        if (m_pid != 0)
            return;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        std::freopen(output.c_str(), "wb", stdout);
        std::freopen("/dev/null", "wb", stderr);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    void End() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 40 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

bool IsSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    return samples;
}

TEST(LivePlayer, firstRowsAreHeardInOrderOnTheirBeat) {
    char pattern[] = "/tmp/vantrel-pulse-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string home = made;
    const std::string socket = home + "/pulse/native";
    const std::string server = "unix:" + socket;

    Child daemon({"pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
                  "--use-pid-file=no", "--load=module-native-protocol-unix",
                  "--load=module-null-sink sink_name=bells"},
                 home);
    for (int i = 0; i < 100 && !IsSocket(socket) && daemon.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!IsSocket(socket)) {
        daemon.End();
        std::filesystem::remove_all(home);
        GTEST_SKIP() << "PulseAudio could not start here (no socket at " << socket << ")";
    }

    const std::string recording = home + "/recording.raw";
    Child parec({"parec", "--server=" + server, "-d", "bells.monitor", "--raw",
                 "--format=float32le", "--rate=44100", "--channels=1", "--latency-msec=20"},
                home, recording);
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
    parec.End();
    daemon.End();
    const std::vector<float> samples = ReadFloats(recording);
    std::filesystem::remove_all(home);

    std::vector<double> nominals;
    for (int bell = 0; bell < 6; ++bell)
        nominals.push_back(sound::NominalHz(bell));
    const std::vector<double> onsets = listening::Onsets(samples, timing.sampleRate, nominals);
    ASSERT_GE(onsets.size(), 24u) << samples.size() << " samples recorded";
    std::vector<double> offsetsMs;
    for (std::size_t i = 0; i < 24; ++i) {
        const auto row = static_cast<std::int64_t>(i / 6);
        const int place = static_cast<int>(i % 6);
        EXPECT_EQ(listening::StruckNominal(samples, timing.sampleRate, onsets[i], nominals),
                  rows[i / 6][i % 6])
            << "blow " << i;
        const double scheduled = static_cast<double>(sound::StrikeSample(timing, row, place) -
                                                     sound::StrikeSample(timing, 0, 0));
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

} // namespace

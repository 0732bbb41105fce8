#include "platform/sound/Beep.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

std::function<void(int, int)>& BeepHandler() {
    static std::function<void(int, int)> handler;
    return handler;
}

// Plays the samples and waits until the server has played them out.
void Play(const std::string& server, const std::vector<std::int16_t>& samples) {
    const pa_sample_spec spec{PA_SAMPLE_S16NE, kBeepSampleRate, 1};
    int error = 0;
    pa_simple* stream = pa_simple_new(server.c_str(), "Vantrel", PA_STREAM_PLAYBACK, nullptr,
                                      "Beep", &spec, nullptr, nullptr, &error);
    if (stream == nullptr)
        return;
    if (pa_simple_write(stream, samples.data(), samples.size() * sizeof(samples[0]), &error) == 0)
        pa_simple_drain(stream, &error);
    pa_simple_free(stream);
}

// Plays tones one after another on a thread of its own, so a caller never waits for the sound
// server or for the tone to play out. One tone waits at most; a newer one takes its place, as
// beeps that pile up behind a slow server would only come late. The player lives as long as
// the process: its thread may be waiting on a server that never answers, and the program's end
// must not wait with it.
class Player {
public:
    void Queue(std::string server, std::vector<std::int16_t> samples) {
        {
            std::lock_guard lock(m_mutex);
            m_next = Tone{std::move(server), std::move(samples)};
            if (!m_bStarted) {
                m_bStarted = true;
                std::thread([this] { Run(); }).detach();
            }
        }
        m_wake.notify_one();
    }

private:
    [[noreturn]] void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_next.has_value(); });
            const Tone tone = std::move(*m_next);
            m_next.reset();
            lock.unlock();
            Play(tone.server, tone.samples);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    struct Tone {
        std::string server;                // where to play it
        std::vector<std::int16_t> samples; // what to play
    };
    std::optional<Tone> m_next; // the tone to play next
    bool m_bStarted = false;    // the thread runs
};

} // namespace

// A missing socket means there is nobody to ask.
std::string FindSoundServer() {
    if (const char* server = std::getenv("PULSE_SERVER"); server != nullptr && *server != '\0')
        return server;
    std::string runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0')
        runtime = dir;
    else
        runtime = "/run/user/" + std::to_string(getuid());
    const std::string socketPath = runtime + "/pulse/native";
    struct stat info {};
    if (stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:" + socketPath;
}

void SetBeepHandler(std::function<void(int, int)> handler) {
    BeepHandler() = std::move(handler);
}

void Beep(int frequencyHz, int durationMs) {
    if (BeepHandler()) {
        BeepHandler()(frequencyHz, durationMs);
        return;
    }
    std::vector<std::int16_t> samples = MakeTone(frequencyHz, durationMs, kBeepSampleRate);
    if (samples.empty())
        return;
    std::string server = FindSoundServer(); // here: the environment is the caller's to read
    if (server.empty())
        return;
    static Player* const player = new Player; // never destroyed, see above
    player->Queue(std::move(server), std::move(samples));
}

} // namespace platform

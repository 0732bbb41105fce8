#include "Beep.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<void(int, int)>& BeepHandler() {
    static std::function<void(int, int)> handler;
    return handler;
}

// The sound server to connect to: $PULSE_SERVER when set, else the per-user socket, and only
// when that socket exists. Naming the server keeps the library from starting a daemon of its
// own, and a missing socket means there is nobody to ask. Empty: no server.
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

} // namespace

void SetBeepHandler(std::function<void(int, int)> handler) {
    BeepHandler() = std::move(handler);
}

void Beep(int frequencyHz, int durationMs) {
    if (BeepHandler()) {
        BeepHandler()(frequencyHz, durationMs);
        return;
    }
    const std::vector<std::int16_t> samples = MakeTone(frequencyHz, durationMs, kBeepSampleRate);
    if (samples.empty())
        return;
    const std::string server = FindSoundServer();
    if (server.empty())
        return;
    Play(server, samples);
}

} // namespace platform

#include "platform/bells/BellPlayer.h"

#include "platform/sound/Beep.h"
#include "sound/BellMixer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kConnectLimitNs = 2 * kNsPerSecond; // a server slower than this is none
// The server's buffer. The clock allows for it, and corking stops playback at once whatever
// it holds, so it can be roomy enough for a busy machine.
constexpr pa_usec_t kTargetLatencyUs = 100'000;

// Holds the main loop's lock for a scope; nothing when there is no loop.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) {
        if (m_loop)
            pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() {
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
    }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

} // namespace

struct CBellPlayer::Impl {
    pa_threaded_mainloop* loop = nullptr; // the audio thread, made at the first server
    pa_context* context = nullptr;        // the connection; none before the first server
    pa_stream* stream = nullptr;          // the bells' stream while on
    std::string server;                   // the context's server
    sound::CBellMixer mixer;              // touched only under the loop's lock
    std::atomic<State> state{State::Off}; //
    bool paused = false;                  // the caller's pause
    bool wantStream = false;              // a stream should play once the context is ready
    std::int64_t startNs = 0;             // when Start was called
    // The wall clock stands in for the server's while Silent.
    std::int64_t silentFromNs = -1; // the wall time at silent sample silentFromSamples; -1 not yet
    std::int64_t silentFromSamples = 0;
    std::int64_t pausedAtNs = -1; // the silent clock stopped here; -1 running
    std::int64_t lastHeard = 0;   // samples heard at the last reading of the server's clock

    void OpenStream();
    void CloseStream();
    void BecomeSilent() { state = State::Silent; }
    std::int64_t SilentSamples(std::int64_t nowNs);

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
};

// The server asks for `bytes`: the mixer renders straight into the server's own buffer.
void CBellPlayer::Impl::OnWrite(pa_stream* stream, size_t bytes, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    while (bytes > 0) {
        void* data = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr || size < 4)
            return;
        const size_t frames = size / sizeof(float);
        impl.mixer.Render(static_cast<float*>(data), static_cast<int>(frames));
        pa_stream_write(stream, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= std::min(bytes, frames * sizeof(float));
    }
}

void CBellPlayer::Impl::OnStreamState(pa_stream* stream, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    if (stream != impl.stream)
        return; // one replaced since
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        impl.state = State::Playing;
        break;
    case PA_STREAM_FAILED:
        impl.BecomeSilent();
        break;
    default:
        break;
    }
}

void CBellPlayer::Impl::OnContextState(pa_context* context, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (impl.wantStream && impl.stream == nullptr)
            impl.OpenStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        if (impl.wantStream)
            impl.BecomeSilent();
        break;
    default:
        break;
    }
}

// Called with the loop locked and the context ready.
void CBellPlayer::Impl::OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(mixer.Timing().sampleRate),
                              1};
    stream = pa_stream_new(context, "Bells", &spec, nullptr);
    if (stream == nullptr) {
        BecomeSilent();
        return;
    }
    pa_stream_set_state_callback(stream, &Impl::OnStreamState, this);
    pa_stream_set_write_callback(stream, &Impl::OnWrite, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    // No prebuffering: after an underrun the server plays on and the stream's clock keeps time;
    // samples that come too late are dropped, so every later strike stays on its beat.
    attr.prebuf = 0;
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY |
        (paused ? PA_STREAM_START_CORKED : 0));
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
        BecomeSilent();
}

// Called with the loop locked (or with no loop).
void CBellPlayer::Impl::CloseStream() {
    if (stream == nullptr)
        return;
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

std::int64_t CBellPlayer::Impl::SilentSamples(std::int64_t nowNs) {
    if (silentFromNs < 0) { // the first reading since the sound fell silent
        silentFromNs = nowNs;
        silentFromSamples = lastHeard;
    }
    const std::int64_t at = pausedAtNs >= 0 ? pausedAtNs : nowNs;
    const std::int64_t elapsed = std::max<std::int64_t>(0, at - silentFromNs);
    return silentFromSamples + elapsed * mixer.Timing().sampleRate / kNsPerSecond;
}

CBellPlayer::CBellPlayer() : m_impl(std::make_unique<Impl>()) {}

CBellPlayer::~CBellPlayer() {
    Impl& impl = *m_impl;
    if (impl.loop == nullptr)
        return;
    {
        LoopLock lock(impl.loop);
        impl.CloseStream();
        if (impl.context != nullptr) {
            pa_context_set_state_callback(impl.context, nullptr, nullptr);
            pa_context_disconnect(impl.context);
            pa_context_unref(impl.context);
        }
    }
    pa_threaded_mainloop_stop(impl.loop);
    pa_threaded_mainloop_free(impl.loop);
}

void CBellPlayer::Start(const sound::StrikeTiming& timing, double volume, std::int64_t nowNs,
                        const std::string& server) {
    Impl& impl = *m_impl;
    if (!server.empty() && impl.loop == nullptr) {
        impl.loop = pa_threaded_mainloop_new();
        if (impl.loop != nullptr && pa_threaded_mainloop_start(impl.loop) < 0) {
            pa_threaded_mainloop_free(impl.loop);
            impl.loop = nullptr;
        }
    }
    LoopLock lock(impl.loop);
    impl.CloseStream();
    impl.mixer.Restart(timing);
    impl.mixer.SetVolume(volume);
    impl.wantStream = true;
    impl.startNs = nowNs;
    impl.silentFromNs = -1;
    impl.lastHeard = 0;
    impl.pausedAtNs = impl.paused ? nowNs : -1;
    if (server.empty() || impl.loop == nullptr) {
        impl.BecomeSilent();
        return;
    }
    const bool sameServer = impl.context != nullptr && impl.server == server;
    const pa_context_state_t contextState =
        sameServer ? pa_context_get_state(impl.context) : PA_CONTEXT_FAILED;
    impl.state = State::Connecting;
    if (contextState == PA_CONTEXT_READY) {
        impl.OpenStream();
        return;
    }
    if (PA_CONTEXT_IS_GOOD(contextState))
        return; // still connecting: the stream opens once it is ready
    if (impl.context != nullptr) {
        pa_context_set_state_callback(impl.context, nullptr, nullptr);
        pa_context_disconnect(impl.context);
        pa_context_unref(impl.context);
    }
    impl.server = server;
    impl.context = pa_context_new(pa_threaded_mainloop_get_api(impl.loop), "Vantrel");
    if (impl.context == nullptr) {
        impl.BecomeSilent();
        return;
    }
    pa_context_set_state_callback(impl.context, &Impl::OnContextState, &impl);
    // A named server and no autospawn: a missing server fails at once instead of starting one.
    if (pa_context_connect(impl.context, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        impl.BecomeSilent();
}

void CBellPlayer::Stop() {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.CloseStream();
    impl.wantStream = false;
    impl.state = State::Off;
}

void CBellPlayer::Pause(std::int64_t nowNs) {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.paused = true;
    if (impl.pausedAtNs < 0)
        impl.pausedAtNs = nowNs;
    // Corking stops the server's playback where it stands; its clock stops with it, and the
    // samples it holds play on when uncorked, so the next blow keeps its beat.
    if (impl.stream != nullptr && pa_stream_get_state(impl.stream) == PA_STREAM_READY)
        if (pa_operation* op = pa_stream_cork(impl.stream, 1, nullptr, nullptr))
            pa_operation_unref(op);
}

void CBellPlayer::Resume(std::int64_t nowNs) {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.paused = false;
    if (impl.pausedAtNs >= 0 && impl.silentFromNs >= 0)
        impl.silentFromNs += nowNs - impl.pausedAtNs; // the silent clock skips the pause
    impl.startNs += impl.pausedAtNs >= 0 ? nowNs - impl.pausedAtNs : 0;
    impl.pausedAtNs = -1;
    if (impl.stream != nullptr && pa_stream_get_state(impl.stream) == PA_STREAM_READY)
        if (pa_operation* op = pa_stream_cork(impl.stream, 0, nullptr, nullptr))
            pa_operation_unref(op);
}

void CBellPlayer::SetVolume(double volume) {
    LoopLock lock(m_impl->loop);
    m_impl->mixer.SetVolume(volume);
}

bool CBellPlayer::PushRow(const int* bells, int count) {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.PushRow(bells, count);
}

std::int64_t CBellPlayer::RowsPushed() const {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.RowsPushed();
}

std::int64_t CBellPlayer::HeardSamples(std::int64_t nowNs) const {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    switch (impl.state.load()) {
    case State::Off:
        return 0;
    case State::Connecting:
        // A server that does not answer in time is taken for none.
        if (nowNs - impl.startNs > kConnectLimitNs && impl.pausedAtNs < 0)
            impl.BecomeSilent();
        return 0;
    case State::Playing: {
        // Until the server says the stream plays, its time is a guess that a sink still settling
        // its latency (a second and more at first) later takes back; the clock waits instead.
        const pa_timing_info* timing =
            impl.stream != nullptr ? pa_stream_get_timing_info(impl.stream) : nullptr;
        pa_usec_t heard = 0;
        if (timing != nullptr && timing->playing && pa_stream_get_time(impl.stream, &heard) == 0)
            impl.lastHeard =
                static_cast<std::int64_t>(heard) * impl.mixer.Timing().sampleRate / 1'000'000;
        return impl.lastHeard;
    }
    case State::Silent:
        return impl.SilentSamples(nowNs);
    }
    return 0;
}

CBellPlayer::State CBellPlayer::CurrentState() const {
    return m_impl->state.load();
}

std::string CBellPlayer::DefaultServer() {
    return FindSoundServer(); // the beep's server, found the same way
}

} // namespace platform

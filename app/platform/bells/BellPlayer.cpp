#include "platform/bells/BellPlayer.h"

#include "platform/sound/Beep.h"
#include "sound/BellMixer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// A server that has not answered in this long, connecting or playing, is taken for none.
constexpr pa_usec_t kAnswerLimitUs = 2 * PA_USEC_PER_SEC;
constexpr pa_usec_t kAskEveryUs = 500 * PA_USEC_PER_MSEC; // how often a playing server is asked
// The tries after a server is lost: the first soon, then every two seconds, a socket each.
constexpr pa_usec_t kFirstRetryUs = 1 * PA_USEC_PER_SEC;
constexpr pa_usec_t kLongestRetryUs = 2 * PA_USEC_PER_SEC;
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

bool IsReady(pa_context* context) {
    return context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY;
}

bool IsReady(pa_stream* stream) {
    return stream != nullptr && pa_stream_get_state(stream) == PA_STREAM_READY;
}

} // namespace

// Everything below runs with the loop's lock held: on the audio thread in callbacks, or on the
// caller's under LoopLock. Callbacks only note what happened and wake the timer; the timer
// (Tick) closes and opens connections, outside any call into the library.
struct CBellPlayer::Impl {
    pa_threaded_mainloop* loop = nullptr; // the audio thread, made at the first server
    pa_time_event* timer = nullptr;       // the one timer: the answer deadline, asking, retrying
    pa_context* context = nullptr;        // the connection, while there is one
    pa_stream* stream = nullptr;          // the bells' stream, while there is one
    pa_operation* question = nullptr;     // a timing request the server has yet to answer
    pa_usec_t askedAt = 0;                // when the connection or that question began
    pa_usec_t retryUs = kFirstRetryUs;    // the wait before the next try
    std::string server;                   // the server the bells go to; empty: none
    sound::CBellMixer mixer;              //
    std::atomic<State> state{State::Off}; //
    bool paused = false;                  // the caller's pause
    bool wantSound = false;               // between Start and Stop
    std::int64_t startNs = 0;             // when Start was called
    std::int64_t streamFrom = 0;          // the mixer's sample at the stream's first
    // The wall clock stands in for the server's while Silent.
    std::int64_t silentFromNs = -1; // the wall time at silent sample silentFromSamples; -1 not yet
    std::int64_t silentFromSamples = 0;
    std::int64_t pausedAtNs = -1;           // the silent clock stopped here; -1 running
    std::int64_t lastHeard = 0;             // samples heard at the last reading of either clock
    pa_usec_t latencyUs = kTargetLatencyUs; // the buffering asked of the server

    void Arm(pa_usec_t at);
    void Tick();
    void Connect();
    void LoseServer();
    void OpenStream();
    void CloseStream();
    void CloseConnection();
    void BeginPlaying();
    void Cork(bool cork);
    std::int64_t SilentSamples(std::int64_t nowNs);

    static void OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
};

// The timer goes off at `at` on the monotonic clock (the loop takes the wall's time, and turns
// it back at once).
void CBellPlayer::Impl::Arm(pa_usec_t at) {
    const pa_usec_t now = pa_rtclock_now();
    struct timeval when {};
    pa_timeval_add(pa_gettimeofday(&when), at > now ? at - now : 0);
    pa_threaded_mainloop_get_api(loop)->time_restart(timer, &when);
}

void CBellPlayer::Impl::OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                void* self) {
    static_cast<Impl*>(self)->Tick();
}

// What the connection needs now: a try, a deadline kept, or a question to the playing server.
void CBellPlayer::Impl::Tick() {
    if (!wantSound || server.empty()) {
        CloseConnection();
        return;
    }
    const pa_usec_t now = pa_rtclock_now();
    if (context == nullptr) { // the wait after a loss is over
        Connect();
        return;
    }
    const bool failed = !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
                        (stream != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)));
    if (failed) {
        LoseServer();
        return;
    }
    if (!IsReady(context) || !IsReady(stream)) { // still connecting
        if (now - askedAt >= kAnswerLimitUs)
            LoseServer();
        else
            Arm(askedAt + kAnswerLimitUs);
        return;
    }
    // Playing: a stopped server keeps its socket open and says nothing, so it is asked.
    if (question != nullptr && pa_operation_get_state(question) != PA_OPERATION_RUNNING) {
        pa_operation_unref(question); // answered
        question = nullptr;
    }
    if (question != nullptr && now - askedAt >= kAnswerLimitUs) {
        LoseServer();
        return;
    }
    if (question == nullptr) {
        question = pa_stream_update_timing_info(stream, nullptr, nullptr);
        askedAt = now;
    }
    Arm(now + kAskEveryUs);
}

// A new connection; the old one is closed first.
void CBellPlayer::Impl::Connect() {
    CloseConnection();
    askedAt = pa_rtclock_now();
    Arm(askedAt + kAnswerLimitUs);
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Vantrel");
    if (context != nullptr)
        pa_context_set_state_callback(context, &Impl::OnContextState, this);
    // A named server and no autospawn: a missing server fails at once instead of starting one,
    // and the bells are silent before the call that started them returns.
    if (context == nullptr ||
        pa_context_connect(context, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        LoseServer();
}

// The server is gone or not answering: the connection is closed whole (the server drops its
// stream with it, now or whenever it wakes), the clock goes on by the wall, and a new try
// follows after the wait, each wait longer up to the longest.
void CBellPlayer::Impl::LoseServer() {
    CloseConnection();
    if (state != State::Silent) {
        state = State::Silent;
        silentFromNs = -1; // the silent clock starts from what was heard, at the next reading
    }
    Arm(pa_rtclock_now() + retryUs);
    retryUs = std::min(retryUs * 2, kLongestRetryUs);
}

void CBellPlayer::Impl::CloseConnection() {
    if (question != nullptr) {
        pa_operation_cancel(question);
        pa_operation_unref(question);
        question = nullptr;
    }
    if (stream != nullptr) {
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream); // the context's end ends it
        stream = nullptr;
    }
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
}

// Only a stream the server has confirmed can be closed alone: one still being made has no
// channel to name, so the server would finish it and keep it. That one goes with its connection.
void CBellPlayer::Impl::CloseStream() {
    if (stream == nullptr)
        return;
    if (!IsReady(stream) || !IsReady(context)) {
        CloseConnection();
        return;
    }
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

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

// The stream plays from here. After a silence the mixer is where the silent clock last stood,
// so the bells come in on the blow the braid has reached and the clock goes on from there.
void CBellPlayer::Impl::BeginPlaying() {
    if (state == State::Silent)
        mixer.SkipTo(lastHeard);
    streamFrom = mixer.Position();
    retryUs = kFirstRetryUs;
    state = State::Playing;
    askedAt = pa_rtclock_now();
    Arm(askedAt + kAskEveryUs);
}

void CBellPlayer::Impl::OnStreamState(pa_stream* stream, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    if (stream != impl.stream)
        return; // one replaced since
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
        impl.BeginPlaying();
    else if (!PA_STREAM_IS_GOOD(state))
        impl.Arm(0); // failed: the timer closes the connection
}

void CBellPlayer::Impl::OnContextState(pa_context* context, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    if (context != impl.context)
        return;
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY && impl.wantSound && impl.stream == nullptr)
        impl.OpenStream();
    else if (!PA_CONTEXT_IS_GOOD(state))
        impl.Arm(0); // refused or gone: the timer closes it and waits to try again
}

// With the context ready.
void CBellPlayer::Impl::OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(mixer.Timing().sampleRate),
                              1};
    stream = pa_stream_new(context, "Bells", &spec, nullptr);
    if (stream == nullptr)
        return; // the deadline closes the connection
    pa_stream_set_state_callback(stream, &Impl::OnStreamState, this);
    pa_stream_set_write_callback(stream, &Impl::OnWrite, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(latencyUs, &spec));
    // No prebuffering: after an underrun the server plays on and the stream's clock keeps time;
    // samples that come too late are dropped, so every later strike stays on its beat.
    attr.prebuf = 0;
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY |
        (paused ? PA_STREAM_START_CORKED : 0));
    pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr);
}

void CBellPlayer::Impl::Cork(bool cork) {
    // Corking stops the server's playback where it stands; its clock stops with it, and the
    // samples it holds play on when uncorked, so the next blow keeps its beat.
    if (IsReady(stream) && IsReady(context))
        if (pa_operation* op = pa_stream_cork(stream, cork ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
}

std::int64_t CBellPlayer::Impl::SilentSamples(std::int64_t nowNs) {
    if (silentFromNs < 0) { // the first reading since the sound fell silent
        silentFromNs = pausedAtNs >= 0 ? pausedAtNs : nowNs;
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
        impl.wantSound = false;
        impl.CloseConnection();
        if (impl.timer != nullptr)
            pa_threaded_mainloop_get_api(impl.loop)->time_free(impl.timer);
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
        if (impl.loop != nullptr) {
            LoopLock lock(impl.loop);
            impl.timer = pa_threaded_mainloop_get_api(impl.loop)->time_new(
                pa_threaded_mainloop_get_api(impl.loop), nullptr, &Impl::OnTimer, &impl);
        }
    }
    LoopLock lock(impl.loop);
    impl.mixer.Restart(timing);
    impl.mixer.SetVolume(volume);
    impl.wantSound = true;
    impl.startNs = nowNs;
    impl.streamFrom = 0;
    impl.silentFromNs = -1;
    impl.lastHeard = 0;
    impl.pausedAtNs = impl.paused ? nowNs : -1;
    impl.retryUs = kFirstRetryUs;
    if (server.empty() || impl.loop == nullptr || impl.timer == nullptr) {
        if (impl.loop != nullptr)
            impl.CloseConnection();
        impl.server.clear();
        impl.state = State::Silent;
        return;
    }
    impl.state = State::Connecting;
    if (server == impl.server && IsReady(impl.context) && IsReady(impl.stream)) {
        impl.CloseStream(); // a new stream on the same connection
        impl.OpenStream();
        impl.askedAt = pa_rtclock_now();
        impl.Arm(impl.askedAt + kAnswerLimitUs);
        return;
    }
    const bool stillConnecting = server == impl.server && impl.context != nullptr &&
                                 impl.stream == nullptr &&
                                 PA_CONTEXT_IS_GOOD(pa_context_get_state(impl.context));
    if (stillConnecting)
        return; // the stream opens once it is ready; the deadline stands
    impl.server = server;
    impl.Connect();
}

void CBellPlayer::Stop() {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.wantSound = false;
    impl.state = State::Off;
    if (impl.loop == nullptr)
        return;
    impl.CloseConnection();
    if (impl.timer != nullptr)
        pa_threaded_mainloop_get_api(impl.loop)->time_restart(impl.timer, nullptr);
}

void CBellPlayer::Pause(std::int64_t nowNs) {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.paused = true;
    if (impl.pausedAtNs < 0)
        impl.pausedAtNs = nowNs;
    impl.Cork(true);
}

void CBellPlayer::Resume(std::int64_t nowNs) {
    Impl& impl = *m_impl;
    LoopLock lock(impl.loop);
    impl.paused = false;
    if (impl.pausedAtNs >= 0 && impl.silentFromNs >= 0)
        impl.silentFromNs += nowNs - impl.pausedAtNs; // the silent clock skips the pause
    impl.startNs += impl.pausedAtNs >= 0 ? nowNs - impl.pausedAtNs : 0;
    impl.pausedAtNs = -1;
    impl.Cork(false);
}

void CBellPlayer::SetVolume(double volume) {
    LoopLock lock(m_impl->loop);
    m_impl->mixer.SetVolume(volume);
}

bool CBellPlayer::PushRow(const int* bells, int count) {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.PushRow(bells, count);
}

void CBellPlayer::SetWords(std::shared_ptr<const sound::CSpokenWords> words) {
    LoopLock lock(m_impl->loop);
    m_impl->mixer.SetWords(std::move(words));
}

bool CBellPlayer::Say(std::string_view word, std::int64_t row) {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.Say(word, row);
}

bool CBellPlayer::SayAt(std::string_view word, std::int64_t sample) {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.SayAt(word, sample);
}

void CBellPlayer::SetLatency(std::int64_t us) {
    LoopLock lock(m_impl->loop);
    m_impl->latencyUs = static_cast<pa_usec_t>(std::max<std::int64_t>(us, 1));
}

bool CBellPlayer::StrikeAt(int bell, std::int64_t sample) {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.StrikeAt(bell, sample);
}

std::int64_t CBellPlayer::RenderedSamples() const {
    LoopLock lock(m_impl->loop);
    return m_impl->mixer.Position();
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
    case State::Connecting: // the clock waits for the server (the timer ends the wait)
        return 0;
    case State::Playing: {
        // Until the server says the stream plays, its time is a guess that a sink still settling
        // its latency (a second and more at first) later takes back; the clock waits instead.
        const pa_timing_info* timing =
            impl.stream != nullptr ? pa_stream_get_timing_info(impl.stream) : nullptr;
        pa_usec_t heard = 0;
        if (timing != nullptr && timing->playing && pa_stream_get_time(impl.stream, &heard) == 0)
            impl.lastHeard = std::max(
                impl.lastHeard, impl.streamFrom + static_cast<std::int64_t>(heard) *
                                                      impl.mixer.Timing().sampleRate / 1'000'000);
        return impl.lastHeard;
    }
    case State::Silent:
        // The mixer keeps to the silent clock, so the rows handed in meanwhile pass, and the
        // bells come in on the right blow when a server answers again.
        impl.lastHeard = impl.SilentSamples(nowNs);
        impl.mixer.SkipTo(impl.lastHeard);
        return impl.lastHeard;
    }
    return 0;
}

CBellPlayer::State CBellPlayer::CurrentState() const {
    return m_impl->state.load();
}

std::string CBellPlayer::DefaultServer() {
    if (std::string server = FindSoundServer(); !server.empty())
        return server; // the beep's server, found the same way
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime != nullptr && *runtime != '\0'
                                ? std::string(runtime)
                                : "/run/user/" + std::to_string(getuid());
    return "unix:" + dir + "/pulse/native";
}

} // namespace platform

#include "sound/Speech.h"

#include "sound/Resample.h"
#include "sound/VoiceData.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace sound {

namespace {

constexpr int kWordsPerMinute = 160;   // a conductor calls clearly, a little slower than talk
constexpr double kFadeSeconds = 0.004; // the ends of a word eased in and out: no click
constexpr float kQuiet = 0.01f;        // below this share of the peak, silence before and after
constexpr int kVoiceSeconds = 10;      // a conductor's words take tens of milliseconds

// What the synthesis' process sends back, one record after another: a kind, a length, and
// that many bytes (the data folder's name, the synthesiser's rate, a word's samples, or why
// it could not speak).
enum class Record : std::int32_t { Folder, Rate, Word, Failed };

std::vector<short>* g_heard = nullptr; // where the synthesiser's samples go, while speaking

int Heard(short* samples, int count, espeak_EVENT*) {
    if (samples != nullptr && g_heard != nullptr)
        g_heard->insert(g_heard->end(), samples, samples + std::max(count, 0));
    return 0; // go on
}

std::string StatusText(espeak_ng_STATUS status) {
    char text[256] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

// Where the records go when the words are made in this process (see RunSynthesis); null in
// the synthesis' own process, which writes them to its pipe.
std::string* g_records = nullptr;

void WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (g_records != nullptr) {
        g_records->append(bytes, size);
        return;
    }
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            ::_exit(1);
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
}

void Send(int fd, Record kind, const void* data, std::size_t size) {
    const std::int32_t head[2] = {static_cast<std::int32_t>(kind), static_cast<std::int32_t>(size)};
    WriteAll(fd, head, sizeof head);
    WriteAll(fd, data, size);
}

void SendText(int fd, Record kind, const std::string& text) {
    Send(fd, kind, text.data(), text.size());
}

// Starts the synthesiser on data that passed the checks; "" when it speaks, else why not.
std::string Start(int fd) {
    const std::string where = VoiceDataFolder();
    SendText(fd, Record::Folder, where);
    if (const std::string why = WhyNotVoiceData(where); !why.empty())
        return "the speech synthesiser's data cannot be used: " + why;
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK)
        status = espeak_ng_SetVoiceByName("en");
    if (status == ENS_OK)
        status = espeak_ng_SetParameter(espeakRATE, kWordsPerMinute, 0);
    if (status != ENS_OK)
        return "the speech synthesiser eSpeak NG cannot start (" + StatusText(status) + ")";
    espeak_SetSynthCallback(&Heard);
    return {};
}

// The data checked, then each text said, every record to `fd`.
void SpeakTo(int fd, const std::vector<std::string>& texts) {
    if (const std::string why = Start(fd); !why.empty()) {
        SendText(fd, Record::Failed, why);
        return;
    }
    const std::int32_t rate = espeak_ng_GetSampleRate();
    Send(fd, Record::Rate, &rate, sizeof rate);
    for (const std::string& text : texts) {
        std::vector<short> heard;
        g_heard = &heard;
        const espeak_ng_STATUS status = espeak_ng_Synthesize(
            text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_ng_Synchronize();
        g_heard = nullptr;
        if (status != ENS_OK) {
            SendText(fd, Record::Failed,
                     "the speech synthesiser could not say \"" + text + "\" (" +
                         StatusText(status) + ")");
            return;
        }
        Send(fd, Record::Word, heard.data(), heard.size() * sizeof(short));
    }
}

// The synthesis' own process: a synthesiser that dies on data no check could see takes only
// this process with it.
[[noreturn]] void SpeakInChild(int fd, const std::vector<std::string>& texts) {
    // What the synthesiser prints about its data is no message of ours.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    SpeakTo(fd, texts);
    ::_exit(0);
}

// AddressSanitizer's allocator (as GCC 12 ships it) takes no lock around fork: a process
// forked while another thread allocates can wait for ever on a lock nobody will free. A build
// under it makes the words in this process instead, with only the data's checks to guard it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kForkSafe = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kForkSafe = false;
#else
constexpr bool kForkSafe = true;
#endif
#else
constexpr bool kForkSafe = true;
#endif

// What the synthesis' process sent, whole, or why it did not finish: it was stopped after
// kVoiceSeconds (a FIFO no check caught, a synthesiser going round for ever) or it died.
std::string RunSynthesis(const std::vector<std::string>& texts, std::string& sent) {
    if constexpr (!kForkSafe) {
        // One synthesiser in the process, and its records in one place: one text at a time.
        static std::mutex speaking;
        const std::lock_guard<std::mutex> one(speaking);
        g_records = &sent;
        SpeakTo(-1, texts);
        g_records = nullptr;
        return {};
    }
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::string("the speech synthesiser cannot be started (") + std::strerror(errno) +
               ")";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        SpeakInChild(channel[1], texts);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return std::string("the speech synthesiser cannot be started (") + std::strerror(errno) +
               ")";
    }
    std::string why;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kVoiceSeconds);
    char block[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            ::kill(child, SIGKILL);
            why = "the speech synthesiser did not finish within " + std::to_string(kVoiceSeconds) +
                  " s";
            break;
        }
        const ssize_t count = ::read(channel[0], block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        sent.append(block, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (why.empty() && WIFSIGNALED(status))
        why = std::string("the speech synthesiser stopped (") + ::strsignal(WTERMSIG(status)) + ")";
    return why;
}

// The word's sound, its silence before and after cut away, its ends eased, its peak at 1.
std::vector<float> Shape(const std::vector<short>& heard, int rate) {
    std::vector<float> samples(heard.size());
    std::transform(heard.begin(), heard.end(), samples.begin(),
                   [](short s) { return static_cast<float>(s) / 32768.0f; });
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f)
        return {};
    const auto loud = [peak](float s) { return std::abs(s) >= kQuiet * peak; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    std::vector<float> word(first, last);
    const auto fade = std::min(word.size() / 2, static_cast<std::size_t>(kFadeSeconds * rate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        word[i] *= gain;
        word[word.size() - 1 - i] *= gain;
    }
    for (float& s : word)
        s /= peak;
    return word;
}

} // namespace

std::string VoiceDataFolder() {
    // Only the search for the folder: nothing in it is read.
    espeak_ng_InitializePath(nullptr);
    const char* folder = nullptr;
    espeak_Info(&folder);
    return folder != nullptr ? folder : "";
}

VoiceResult SynthesiseWords(const std::vector<std::string>& texts, int sampleRate) {
    const auto began = std::chrono::steady_clock::now();
    VoiceResult result;
    std::string sent;
    const std::string died = RunSynthesis(texts, sent);
    std::string folder;
    int rate = 0;
    std::vector<SpokenWord> words;
    for (std::size_t at = 0; sent.size() - at >= 2 * sizeof(std::int32_t);) {
        std::int32_t head[2];
        std::memcpy(head, sent.data() + at, sizeof head);
        at += sizeof head;
        const auto size = static_cast<std::size_t>(std::max(head[1], 0));
        if (sent.size() - at < size)
            break; // cut short as it died
        const std::string_view body(sent.data() + at, size);
        at += size;
        switch (static_cast<Record>(head[0])) {
        case Record::Folder:
            folder = body;
            break;
        case Record::Rate:
            if (size == sizeof rate)
                std::memcpy(&rate, body.data(), sizeof rate);
            break;
        case Record::Failed:
            result.error = "no voice for the calls: " + std::string(body);
            return result;
        case Record::Word: {
            if (words.size() >= texts.size() || rate <= 0)
                break;
            std::vector<short> heard(size / sizeof(short));
            std::memcpy(heard.data(), body.data(), heard.size() * sizeof(short));
            const std::string& text = texts[words.size()];
            std::vector<float> samples = Shape(heard, rate);
            if (samples.empty()) {
                result.error = "no voice for the calls: the speech synthesiser could not say \"" +
                               text + "\" (it made no sound)";
                return result;
            }
            words.push_back({text, Resample(samples, rate, sampleRate)});
            break;
        }
        }
    }
    if (!died.empty() || words.size() != texts.size()) {
        result.error = "no voice for the calls: " +
                       (died.empty() ? std::string("the speech synthesiser stopped") : died) +
                       (folder.empty() ? std::string() : " reading its data in " + folder);
        return result;
    }
    result.words = std::make_shared<const CSpokenWords>(sampleRate, std::move(words));
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return result;
}

std::shared_future<VoiceResult> PrepareVoice(const std::vector<std::string>& texts,
                                             int sampleRate) {
    static std::mutex made;
    static std::map<std::pair<std::vector<std::string>, int>, std::shared_future<VoiceResult>>
        voices;
    const std::lock_guard lock(made);
    auto& voice = voices[{texts, sampleRate}];
    if (!voice.valid())
        voice = std::async(std::launch::async, SynthesiseWords, texts, sampleRate).share();
    return voice;
}

} // namespace sound

#include "sound/Speech.h"

#include "sound/Resample.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace sound {

namespace {

constexpr int kWordsPerMinute = 160;   // a conductor calls clearly, a little slower than talk
constexpr double kFadeSeconds = 0.004; // the ends of a word eased in and out: no click
constexpr float kQuiet = 0.01f;        // below this share of the peak, silence before and after

// The synthesiser is one per process and not to be entered twice at once.
std::mutex g_speaking;
bool g_started = false;
std::string g_cannotStart;             // why it did not start, once tried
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

// Starts the synthesiser once; "" when it speaks, else why it cannot. Under g_speaking.
std::string Start() {
    if (g_started || !g_cannotStart.empty())
        return g_cannotStart;
    // No path: the synthesiser's own search ($ESPEAK_DATA_PATH, then where Debian puts it).
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK)
        status = espeak_ng_SetVoiceByName("en");
    if (status == ENS_OK)
        status = espeak_ng_SetParameter(espeakRATE, kWordsPerMinute, 0);
    if (status != ENS_OK) {
        g_cannotStart = "no voice for the calls: the speech synthesiser eSpeak NG cannot start (" +
                        StatusText(status) + ")";
        return g_cannotStart;
    }
    espeak_SetSynthCallback(&Heard);
    g_started = true;
    return {};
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

VoiceResult SynthesiseWords(const std::vector<std::string>& texts, int sampleRate) {
    const auto began = std::chrono::steady_clock::now();
    VoiceResult result;
    std::vector<SpokenWord> words;
    {
        const std::lock_guard lock(g_speaking);
        result.error = Start();
        if (!result.error.empty())
            return result;
        const int rate = espeak_ng_GetSampleRate();
        for (const std::string& text : texts) {
            std::vector<short> heard;
            g_heard = &heard;
            const espeak_ng_STATUS status =
                espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, nullptr);
            espeak_ng_Synchronize();
            g_heard = nullptr;
            std::vector<float> samples = Shape(heard, rate);
            if (status != ENS_OK || samples.empty()) {
                result.error = "no voice for the calls: the speech synthesiser could not say \"" +
                               text + "\" (" +
                               (status != ENS_OK ? StatusText(status) : "it made no sound") + ")";
                return result;
            }
            words.push_back({text, Resample(samples, rate, sampleRate)});
        }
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

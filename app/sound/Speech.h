#pragma once

// The conductor's voice: words synthesised by eSpeak NG once, at the mixer's rate, and kept.
// Synthesis takes tens of milliseconds (the synthesiser reads its data files first), so it
// is never done where a frame or a block of sound waits for it: PrepareVoice starts it on a
// thread of its own and hands back a future; the mixer only ever reads the finished words.
//
// The synthesiser is a guest that trusts its data files, so it never runs in our process: each
// synthesis forks a process of its own, which checks the data first (sound/VoiceData.h), says
// the words and sends their samples back, and is stopped after 10 s. Damaged data that kills
// it, or a FIFO that would hold it for ever, costs the words and nothing more.
//
// With no synthesiser (its data files missing, unreadable or damaged, or it died or hung) the
// result says why, once, and the bells ring on without a voice.
//
//   auto voice = sound::PrepareVoice({"Bob", "Single"}, 44100);  // returns at once
//   …
//   if (voice.wait_for(0s) == std::future_status::ready && voice.get().words)
//       mixer.SetWords(voice.get().words);
//
// In the window, with the bells through platform::CBellPlayer:
//   - when a touch is chosen: voice = PrepareVoice(touch::ConductorWords(), timing.sampleRate);
//   - on a frame where the voice has become ready: player.SetWords(voice.get().words), or
//     with none, voice.get().error shown once where the sound's problems are shown;
//   - as each row of the touch is pushed, for each word of touch::ConductorScript said at
//     that row: player.Say(word, row), one call, `row` counted as the player counts pushed rows
//     (from Start; the touch's row plus the rows pushed before the touch began).
// The mixer starts each word on its row's first blow, so it keeps time whatever the lead-in.

#include "sound/SpokenWords.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace sound {

struct VoiceResult {
    std::shared_ptr<const CSpokenWords> words; // every word asked for; nullptr when none
    std::string error;       // why there are none: "no voice for the calls: …", or ""
    double milliseconds = 0; // the time the synthesis took, the synthesiser's start included
};

// The folder the synthesiser reads its data from: $ESPEAK_DATA_PATH's, else its own.
std::string VoiceDataFolder();

// Synthesises `texts` now, waiting on this thread for the synthesis' process, at `sampleRate`.
VoiceResult SynthesiseWords(const std::vector<std::string>& texts, int sampleRate);

// The same words, synthesised once a process on a worker thread started at the first call
// for these texts and rate; later calls share its result. Never waits.
std::shared_future<VoiceResult> PrepareVoice(const std::vector<std::string>& texts, int sampleRate);

} // namespace sound

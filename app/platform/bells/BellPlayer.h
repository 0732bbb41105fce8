#pragma once

// The bells through the sound server. PulseAudio's threaded main loop runs the mixer on a
// thread of its own: the server asks for samples and the mixer renders them straight into the
// server's buffer, each strike on its sample. The clock the braid follows is the stream's
// playback time, which the server corrects for its latency, so it says what is being heard.
//
// Nothing here waits on the server: connecting, opening the stream and every answer come in
// callbacks. With no server (no socket, refused, gone), the player is Silent and its clock runs
// on the wall instead, at the same schedule, so the braid keeps the peal's pace without sound.
//
// A server lost while the bells are on (gone, or answering nothing for two seconds) is tried
// again every second or two from the audio thread, and the bells sound again by themselves
// from the blow the silent clock has reached. Before each try the old connection is closed
// whole, which takes its stream with it even on a server that is not listening yet, so the
// server never holds more than one stream of ours.
//
//   platform::CBellPlayer player;
//   player.Start(timing, volume, nowNs);     // rounds from here
//   player.PushRow(bells, 8);                // rows ahead of the clock
//   player.HeardSamples(nowNs);              // what has sounded: the braid's clock
//
// The conductor's voice goes through the same mixer, so a word keeps time with the bells:
//
//   player.SetWords(voice.words);            // once ready (sound::PrepareVoice, Speech.h)
//   player.Say("Bob", 117);                  // from the first blow of row 117 since Start

#include "sound/SpokenWords.h"
#include "sound/StrikeTiming.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class CBellPlayer {
public:
    enum class State { Off, Connecting, Playing, Silent };

    CBellPlayer();
    ~CBellPlayer(); // stops the thread; the server is not waited for
    CBellPlayer(const CBellPlayer&) = delete;
    CBellPlayer& operator=(const CBellPlayer&) = delete;

    // Starts striking from rounds with `timing` at `volume` (0 … 1); `nowNs` on any steady
    // clock starts the silent clock. A stream already playing is replaced. The server named by
    // `server` ("unix:/run/user/0/pulse/native"); empty: none, and the player is Silent for good.
    void Start(const sound::StrikeTiming& timing, double volume, std::int64_t nowNs,
               const std::string& server);
    void Stop(); // Off: nothing plays, the stream is closed

    void Pause(std::int64_t nowNs);  // silent at once; the clock stops
    void Resume(std::int64_t nowNs); // the clock goes on from where it stopped, on the beat
    void SetVolume(double volume);   // 0 … 1, from the next strike

    // Hands the next row to the mixer; false when it holds as many as it can.
    bool PushRow(const int* bells, int count);
    std::int64_t RowsPushed() const; // rows since Start

    // The words Say may speak; nullptr: none. Kept across Start and Stop.
    void SetWords(std::shared_ptr<const sound::CSpokenWords> words);
    // Speaks `word` from the first blow of row `row` (counted as PushRow counts, from Start),
    // whenever the mixer strikes it; false as CBellMixer::Say (an unknown word, a row already
    // struck, too many waiting). Silent while the bells are.
    bool Say(std::string_view word, std::int64_t row);
    // Speaks `word` from the mixer's sample `sample`, apart from the rows (a practice's calls);
    // false as CBellMixer::SayAt.
    bool SayAt(std::string_view word, std::int64_t sample);
    // Strikes `bell` at the mixer's sample `sample`, apart from the rows (a practice's bells);
    // one that has passed sounds in the next block the server takes. False when too many wait.
    bool StrikeAt(int bell, std::int64_t sample);
    // The buffering asked of the server for the next stream, in µs (100 ms unless set): a
    // practice asks for the least, so a key's strike is heard within a block or two. The
    // server gives what it can at the least.
    void SetLatency(std::int64_t us);
    std::int64_t RenderedSamples() const; // the mixer's next sample: "now" to a new strike

    // Samples that have sounded since Start (the silent clock's when Silent); 0 when Off.
    std::int64_t HeardSamples(std::int64_t nowNs) const;

    State CurrentState() const;

    // The sound server: $PULSE_SERVER, else the user's socket, whether or not a server listens
    // there yet (one that starts later is found by the tries).
    static std::string DefaultServer();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform

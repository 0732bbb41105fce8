#pragma once

// The conductor in an exported touch: which words are said at which rows, and the voice that
// says them, made while the rows are counted.

#include "braid/headless/HeadlessOptions.h"
#include "sound/Speech.h"
#include "touch/Conductor.h"

#include <future>
#include <vector>

namespace headless {

struct CallsToSpeak {
    std::vector<touch::SpokenCall> script;        // in row order; empty: nothing is said
    std::shared_future<sound::VoiceResult> voice; // the words, being made (valid with a script)
};

// The calls of the touch file of `options` to speak at `sampleRate`: none without --touch,
// with --no-calls, or with "Speak Calls" off in the user's settings (read before the export's
// private store replaces them). The voice's synthesis starts at once, on a thread of its own.
// A touch that cannot be rung has no calls here: its error is the export's to report.
CallsToSpeak CallsFor(const Options& options, int sampleRate);

} // namespace headless

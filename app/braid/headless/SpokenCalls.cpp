/*
 * Decides what the conductor says in an exported touch. When calls are wanted, it starts making
 * the conductor's words, then reads and rings the touch file and takes its conductor script. A
 * file that cannot be read or rung leaves the script empty, so nothing is said, though the voice
 * may already be under way.
 */
#include "braid/headless/SpokenCalls.h"

#include "braid/headless/TouchImport.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "shell/config/Switches.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

namespace headless {

namespace {

bool SpeakCallsSetting() {
    CRegistry config;
    // No settings yet: the setting's own default, as the window would take it.
    return !config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE) ||
           SpeaksCalls(config);
}

} // namespace

CallsToSpeak CallsFor(const Options& options, int sampleRate) {
    CallsToSpeak calls;
    // Checked before the voice is prepared, so no synthesis starts when nothing will be said.
    if (options.touch.empty() || options.noCalls || !SpeakCallsSetting())
        return calls;
    calls.voice = sound::PrepareVoice(touch::ConductorWords(), sampleRate);
    std::string error;
    const std::optional<touch::Touch> read =
        touch::ReadTouchFile(options.touch, MethodImporter(), error);
    if (!read)
        return calls;
    touch::TextError at;
    if (const std::optional<touch::RungTouch> rung = touch::RingTouch(*read, at))
        calls.script = touch::ConductorScript(*rung);
    return calls;
}

} // namespace headless

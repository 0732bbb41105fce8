#pragma once

// The on/off settings of the Config key, each with the value a first start writes, which the
// guide gives as its default. A missing value reads as off: before the first start, or taken
// out of the settings file by hand.
//   IsOn(config, kShowTreble)   // "Show Treble": "1" → true, "0", "yes" or missing → false

#include "shell/config/Registry.h"

struct Switch {
    const char* name; // value name in the Config key
    bool firstStart;  // what a first start writes ("1" or "0")
};

inline constexpr Switch kBeep{"Beep", true};                  // a beep at each return to rounds
inline constexpr Switch kShowTreble{"Show Treble", true};     // the treble in its own colour
inline constexpr Switch kShowTenor{"Show Tenor", false};      // the tenor likewise
inline constexpr Switch kShowInfo{"Show Info", true};         // the status toolbar at start
inline constexpr Switch kShowControls{"Show Controls", true}; // method and zoom likewise
inline constexpr Switch kShowOptions{"Show Options", false};  // the options likewise
inline constexpr Switch kSpeakCalls{"Speak Calls", true};     // the conductor's voice in a touch
inline constexpr Switch kBellNumbers{"Bell Numbers", false};  // each bell's symbol in its band

// The setting as its readers take it: its value ≠ 0.
inline bool IsOn(CRegistry& config, const Switch& setting) {
    return config.Entry(setting.name).AsBool();
}

// "Speak Calls" came after settings written by earlier first starts, which lack it: missing, it
// reads as its first start's value (on), so the voice is heard until it is turned off.
inline bool SpeaksCalls(CRegistry& config) {
    CRegEntry& entry = config.Entry(kSpeakCalls.name);
    return entry.Exists() ? entry.AsBool() : kSpeakCalls.firstStart;
}

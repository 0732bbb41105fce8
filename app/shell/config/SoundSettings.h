#pragma once

// The sound's settings in the Config key, read with their defaults and brought into range.
//   "Sound" missing → off; "Peal Speed" "0" → 10 (the fastest); "Handstroke Gap" "7" → 2;
//   "Sound Volume" missing → 80.

class CRegistry;

inline constexpr int kDefaultSoundVolume = 80; // "Sound Volume" in percent when missing

struct SoundSettings {
    bool on = false;   // "Sound": the bells strike while the braid runs
    int pealMinutes;   // "Peal Speed": minutes for 5,040 changes on eight bells
    int handstrokeGap; // "Handstroke Gap": blows, 0 to 2
    int volume;        // "Sound Volume": percent, 0 to 100
};

SoundSettings ReadSoundSettings(CRegistry& config);

// Writes all four as "%d" texts.
void WriteSoundSettings(CRegistry& config, const SoundSettings& settings);

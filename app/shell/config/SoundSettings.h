#pragma once

// The sound's settings in the Config key, read with their defaults and brought into range.
//   "Sound" missing → off; "Peal Speed" "0" → 10 (the fastest); "Handstroke Gap" "7" → 2;
//   "Sound Volume" missing → 80. The gap is in tenths of a blow: "0.5" → 0.5, "0.46" → 0.5,
//   and a whole number as older files wrote it reads as that many blows ("1" → 1.0).

class CRegistry;

inline constexpr int kDefaultSoundVolume = 80; // "Sound Volume" in percent when missing

struct SoundSettings {
    bool on = false;      // "Sound": the bells strike while the braid runs
    int pealMinutes;      // "Peal Speed": minutes for 5,040 changes on the stage rung
    double handstrokeGap; // "Handstroke Gap": blows in tenths, 0.0 to 2.0
    int volume;           // "Sound Volume": percent, 0 to 100
};

SoundSettings ReadSoundSettings(CRegistry& config);

// Writes all four: "%d" texts, the gap as blows with one decimal ("0.5").
void WriteSoundSettings(CRegistry& config, const SoundSettings& settings);

/*
 * Turns the four sound values of the Config key into a SoundSettings and back. On reading, a
 * missing whole-number value takes its default and a present one is clamped into range; the gap
 * passes through sound::GapInTenths. On writing, every value goes back as text, with the gap given
 * one decimal built from integers.
 */
#include "shell/config/SoundSettings.h"

#include "shell/config/Registry.h"
#include "shell/config/SettingText.h"
#include "sound/StrikeTiming.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A setting's value in [low, high]; `missing` when it does not exist.
int ReadInRange(CRegistry& config, const char* name, int missing, int low, int high) {
    CRegEntry& entry = config.Entry(name);
    // Only an existing value is clamped; the `missing` default is returned exactly as given.
    return entry.Exists() ? std::clamp<int>(entry.AsInt(), low, high) : missing;
}

// The gap "1.5" as tenths written without the locale's decimal mark.
std::string GapText(double gap) {
    // Scaled to a whole count of tenths so that both halves are integers: if GapInTenths gives
    // 1.5, tenths is 15, written "1", ".", "5".
    const int tenths = static_cast<int>(std::lround(sound::GapInTenths(gap) * 10));
    return IntText(tenths / 10) + "." + IntText(tenths % 10);
}

} // namespace

SoundSettings ReadSoundSettings(CRegistry& config) {
    SoundSettings settings{};
    settings.on = config.Entry("Sound").AsInt() != 0;
    settings.pealMinutes = ReadInRange(config, "Peal Speed", sound::kDefaultPealMinutes,
                                       sound::kLeastPealMinutes, sound::kMostPealMinutes);
    CRegEntry& gap = config.Entry("Handstroke Gap");
    // When the gap is absent, it is sound::kDefaultGap as it stands, without passing through
    // GapInTenths.
    settings.handstrokeGap = gap.Exists() ? sound::GapInTenths(gap.AsDouble()) : sound::kDefaultGap;
    settings.volume = ReadInRange(config, "Sound Volume", kDefaultSoundVolume, 0, 100);
    return settings;
}

void WriteSoundSettings(CRegistry& config, const SoundSettings& settings) {
    config.Entry("Sound").SetText(IntText(settings.on ? 1 : 0));
    config.Entry("Peal Speed").SetText(IntText(settings.pealMinutes));
    config.Entry("Handstroke Gap").SetText(GapText(settings.handstrokeGap));
    config.Entry("Sound Volume").SetText(IntText(settings.volume));
}

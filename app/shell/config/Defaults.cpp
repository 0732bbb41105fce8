#include "shell/config/Defaults.h"

#include "shell/config/BraidSize.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "shell/config/SettingText.h"
#include "shell/config/Speed.h"
#include "shell/config/Switches.h"

#include <algorithm>

namespace {

struct IntDefault {
    const char* name; // value name in the Config key
    int value;        // written with "%d"
};

constexpr IntDefault FirstStart(const Switch& setting) {
    return {setting.name, setting.firstStart ? 1 : 0};
}

// In the order they are written. Each value is taken from beside the setting's reader
// (Speed.h, Switches.h, kFirstStartMethod), so that a default is changed in one place.
constexpr IntDefault kConfigDefaults[] = {
    {"Defaults", 1},           FirstStart(kBeep),        {"Method", kFirstStartMethod},
    FirstStart(kShowTreble),   FirstStart(kShowTenor),   FirstStart(kShowInfo),
    FirstStart(kShowControls), FirstStart(kShowOptions), {"Speed", kDefaultSpeed},
    FirstStart(kSpeakCalls),
};

constexpr WavelengthDefault kWavelengthDefaults[] = {
    {"Bottom", 460},  {"Top", 620},     {"Intensity", 1.23}, {"Gamma", 2.2},
    {"Red X", 0.67},  {"Red Y", 0.33},  {"Green X", 0.21},   {"Green Y", 0.71},
    {"Blue X", 0.15}, {"Blue Y", 0.06}, {"White X", 0.3127}, {"White Y", 0.3291},
};

} // namespace

std::span<const WavelengthDefault> WavelengthDefaults() {
    return kWavelengthDefaults;
}

bool ApplyDefaults(CRegistry& config) {
    CRegEntry& flag = config.Entry("Defaults");
    if (flag.AsInt() != 0) {
        return false; // written before
    }
    // Set to 0 by hand: the user asks for every default again. Missing: a first start, which
    // keeps whatever was set before it.
    const bool everyValue = flag.Exists();
    for (const IntDefault& setting : kConfigDefaults) {
        CRegEntry& entry = config.Entry(setting.name);
        if (everyValue || !entry.Exists()) {
            entry.SetText(IntText(setting.value));
        }
    }
    CRegistry wavelength;
    wavelength.Open(platform::HKEY_CURRENT_USER, kWavelengthKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
    for (const WavelengthDefault& setting : kWavelengthDefaults) {
        CRegEntry& entry = wavelength.Entry(setting.name);
        if (everyValue || !entry.Exists()) {
            entry.SetText(RealText(setting.value));
        }
    }
    return true;
}

int ReadZoom(CRegistry& config) {
    CRegEntry& zoom = config.Entry("Zoom");
    const int value = ZoomSetting(zoom);
    if (value < 0) {
        zoom.SetText(IntText(kDefaultZoom));
    }
    return ZoomInRange(value);
}

int ZoomInRange(int zoom) {
    return zoom < 0 ? kDefaultZoom : std::min(zoom, kMaxZoom);
}

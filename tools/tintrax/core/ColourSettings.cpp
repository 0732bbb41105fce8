/*
 * Holds the table of colour settings and reads, checks and writes them. kSettings gives each
 * Setting its registry entry name, range, step and decimals in enum order, and InfoOf and the
 * read, default and write functions all index it or match against it. CheckSettings runs three
 * checks that append warnings, each keyed by the setting whose row shows it; colour-space warnings
 * go on a point's x value. WriteChangedSettings writes only the values that differ from the stored
 * copy, in one batch, and reports the error taken from the platform's settings layer.
 */
#include "tools/tintrax/core/ColourSettings.h"

#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "shell/config/SettingText.h"
#include "shell/config/Switches.h"
#include "tools/tintrax/core/Chromaticity.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Both query and set rights are needed, because the same keys are read at start and written by
// Apply.
constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// Wavelengths the editors offer: the visible range, wider than the colour model's table so
// that the fades at both ends can be seen.
constexpr double kShortestNm = 360.0;
constexpr double kLongestNm = 830.0;

// name, unit, minimum, maximum, step, decimals; the defaults are shell/config's
constexpr SettingInfo kSettings[kSettingCount] = {
    {"Bottom", " nm", kShortestNm, kLongestNm, 1.0, 1},
    {"Top", " nm", kShortestNm, kLongestNm, 1.0, 1},
    {"Intensity", "", 0.0, 4.0, 0.01, 3},
    {"Gamma", "", -5.0, 5.0, 0.05, 3},
    {"Red X", "", 0.0, 1.0, 0.001, 4},
    {"Red Y", "", 0.0, 1.0, 0.001, 4},
    {"Green X", "", 0.0, 1.0, 0.001, 4},
    {"Green Y", "", 0.0, 1.0, 0.001, 4},
    {"Blue X", "", 0.0, 1.0, 0.001, 4},
    {"Blue Y", "", 0.0, 1.0, 0.001, 4},
    {"White X", "", 0.0, 1.0, 0.0001, 4},
    {"White Y", "", 0.0, 1.0, 0.0001, 4},
};

// Indexed by Highlight, like kHighlights; these are also the config entry names the colours are
// stored under.
constexpr const char* kHighlightNames[] = {"Treble Colour", "Tenor Colour"};
constexpr Highlight kHighlights[] = {Highlight::Treble, Highlight::Tenor};

Setting SettingAt(std::size_t index) {
    return static_cast<Setting>(index);
}

// The four points with the value that carries each one's warnings.
struct NamedPoint {
    const char* name;   // "White point"
    Setting x;          // its x value; its y follows
    CColourPoint point; // as set
};

void CheckSpectrum(const ColourSettings& s, std::vector<SettingWarning>& out) {
    for (Setting end : {Setting::Bottom, Setting::Top}) {
        const double nm = s.Get(end);
        // Written as the negation of an in-range test, so a NaN wavelength is reported as well.
        if (!(nm >= kShortestNm && nm <= kLongestNm))
            out.push_back({end, std::string(InfoOf(end).name) + " lies outside 360–830 nm"});
    }
    const double bottom = s.Get(Setting::Bottom), top = s.Get(Setting::Top);
    // Equal ends are only a warning, because BellWavelengths then gives every working bell the
    // same wavelength.
    if (bottom > top)
        out.push_back({Setting::Bottom, "Bottom is above Top: the spectrum runs backwards"});
    else if (bottom == top)
        out.push_back({Setting::Bottom, "Bottom equals Top: every working bell has one colour"});
}

void CheckOutput(const ColourSettings& s, std::vector<SettingWarning>& out) {
    const double intensity = s.Get(Setting::Intensity), gamma = s.Get(Setting::Gamma);
    // The negated test also reports a NaN intensity.
    if (!(intensity > 0))
        out.push_back({Setting::Intensity, "Intensity of 0 or less makes every band black"});
    // The branches run in order, so a NaN gamma fails the first two tests and reaches the last. So
    // does +∞, while −∞ is reported as negative.
    if (gamma == 0)
        out.push_back({Setting::Gamma, "Gamma 0 uses the BT.709 curve in place of a power"});
    else if (gamma < 0)
        out.push_back({Setting::Gamma, "A negative gamma turns the brightness upside down"});
    else if (!std::isfinite(gamma))
        out.push_back({Setting::Gamma, "Gamma is no number"});
}

void CheckSpace(const ColourSettings& s, std::vector<SettingWarning>& out) {
    const CColourSpace space = s.Space();
    const NamedPoint points[] = {{"Red", Setting::RedX, space.m_red},
                                 {"Green", Setting::GreenX, space.m_green},
                                 {"Blue", Setting::BlueX, space.m_blue},
                                 {"White", Setting::WhiteX, space.m_white}};
    // real stays true only while all four points are valid chromaticities, which the white-point
    // test below requires.
    bool real = true;
    for (const NamedPoint& p : points) {
        const double x = p.point.m_x, y = p.point.m_y;
        // The test is negated so that a NaN coordinate fails too. (0.7, 0.4) fails because x + y
        // is 1.1.
        if (!(x >= 0 && y >= 0 && x + y <= 1)) {
            out.push_back({p.x, std::string(p.name) +
                                    " is no chromaticity: x and y must be 0 or more, x + y at "
                                    "most 1"});
            real = false;
        }
    }
    if (space.m_white.m_y == 0)
        out.push_back({Setting::WhiteX, "White Y is 0: the colour space has no white, and every "
                                        "colour made in it is undefined"});
    // Collinear primaries put a warning on each of the three. The white-point test is then
    // skipped, as it also is when a point is no chromaticity or white y is 0.
    if (Collinear(space.m_red, space.m_green, space.m_blue)) {
        for (Setting primary : {Setting::RedX, Setting::GreenX, Setting::BlueX})
            out.push_back({primary, "The primaries lie on one line: they enclose no colours"});
    } else if (real && space.m_white.m_y != 0 &&
               !InsideTriangle(space.m_white, space.m_red, space.m_green, space.m_blue)) {
        out.push_back({Setting::WhiteX, "The white point lies outside the primaries' triangle"});
    }
}

// Writes the values that differ, in one write of the file for every change: a rebuild in
// between never sees half of them. Returns how many it wrote.
int WriteValues(const ColourSettings& edited, const ColourSettings& stored) {
    platform::ScopedSettingsBatch batch;
    int written = 0;
    CRegistry wavelength;
    wavelength.Open(platform::HKEY_CURRENT_USER, kWavelengthKey, kReadWrite);
    // Values are compared by their written text, so a change too small to alter RealText's output
    // writes nothing and is not counted.
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const std::string text = RealText(edited.Get(SettingAt(i)));
        if (text != RealText(stored.Get(SettingAt(i)))) {
            wavelength.Entry(kSettings[i].name).SetText(text);
            ++written;
        }
    }
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    for (Highlight h : kHighlights) {
        // Colours are compared as numbers, and each one that differs adds one to the count.
        if (edited.Colour(h) != stored.Colour(h)) {
            // Colours fit in 24 bits, so "%d" of the value reads back through AsUnsigned.
            config.Entry(NameOf(h)).SetText(IntText(static_cast<int>(edited.Colour(h))));
            ++written;
        }
    }
    return written;
}

} // namespace

const SettingInfo& InfoOf(Setting setting) {
    return kSettings[static_cast<std::size_t>(setting)];
}

const char* NameOf(Highlight highlight) {
    return kHighlightNames[static_cast<std::size_t>(highlight)];
}

CColourSpace ColourSettings::Space() const {
    return CColourSpace(
        {Get(Setting::RedX), Get(Setting::RedY)}, {Get(Setting::GreenX), Get(Setting::GreenY)},
        {Get(Setting::BlueX), Get(Setting::BlueY)}, {Get(Setting::WhiteX), Get(Setting::WhiteY)});
}

void ColourSettings::SetSpace(const CColourSpace& space) {
    Set(Setting::RedX, space.m_red.m_x);
    Set(Setting::RedY, space.m_red.m_y);
    Set(Setting::GreenX, space.m_green.m_x);
    Set(Setting::GreenY, space.m_green.m_y);
    Set(Setting::BlueX, space.m_blue.m_x);
    Set(Setting::BlueY, space.m_blue.m_y);
    Set(Setting::WhiteX, space.m_white.m_x);
    Set(Setting::WhiteY, space.m_white.m_y);
}

// Starts from a default-constructed ColourSettings and overwrites each setting whose table name
// equals a default's name. Defaults with no matching name are skipped, settings without a default
// keep the constructed value, and the highlight colours are not touched.
ColourSettings DefaultColourSettings() {
    ColourSettings settings;
    for (const WavelengthDefault& value : WavelengthDefaults()) {
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            if (std::string_view(kSettings[i].name) == value.name)
                settings.Set(SettingAt(i), value.value);
        }
    }
    return settings;
}

// Defaults come first, then every wavelength entry that exists overrides its setting, so a missing
// entry keeps its default.
ColourSettings ReadColourSettings() {
    ColourSettings settings = DefaultColourSettings();
    CRegistry wavelength;
    wavelength.Open(platform::HKEY_CURRENT_USER, kWavelengthKey, kReadWrite);
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const CRegEntry& entry = wavelength.Entry(kSettings[i].name);
        if (entry.Exists())
            settings.Set(SettingAt(i), entry.AsDouble());
    }
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    for (Highlight h : kHighlights)
        settings.SetColour(h, config.Entry(NameOf(h)).AsUnsigned());
    return settings;
}

SettingsWritten WriteChangedSettings(const ColourSettings& edited, const ColourSettings& stored) {
    platform::TakeSettingsWriteError(); // an older failure is not this write's
    const int written = WriteValues(edited, stored);
    std::string error = platform::TakeSettingsWriteError();
    // A non-empty error forces the count to 0, and Apply reads that as nothing written.
    return {error.empty() ? written : 0, std::move(error)};
}

HighlightsShown ReadHighlightsShown() {
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    return {IsOn(config, kShowTreble), IsOn(config, kShowTenor)};
}

// Warnings come in this order: spectrum, output, then space. The window groups them by row and
// keeps this order within each row.
std::vector<SettingWarning> CheckSettings(const ColourSettings& settings) {
    std::vector<SettingWarning> warnings;
    CheckSpectrum(settings, warnings);
    CheckOutput(settings, warnings);
    CheckSpace(settings, warnings);
    return warnings;
}

// The function-local statics are built on the first call, so the returned reference stays valid
// for the rest of the program. The window's preset list and ChoosePreset therefore index the same
// vector.
const std::vector<ColourPreset>& ColourPresets() {
    static const CColourPoint d65(0.3127, 0.3290);
    static const std::vector<ColourPreset> presets = {
        {"Vantrel defaults",
         CColourSpace({0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3291})},
        {"sRGB / BT.709", CColourSpace({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, d65)},
        {"Display P3", CColourSpace({0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, d65)},
        {"BT.2020", CColourSpace({0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}, d65)},
    };
    return presets;
}

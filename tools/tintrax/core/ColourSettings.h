#pragma once

// The colour settings the braid reads on each rebuild, as one value: the spectrum's ends, the
// output's intensity and gamma, the colour space and the two highlight colours. Reading and
// writing go through the configuration store, the way the program itself reads them.
//
//   ColourSettings start = ReadColourSettings();   // what the stores hold now
//   ColourSettings edited = start;
//   edited.Set(Setting::Bottom, 450.0);
//   WriteChangedSettings(edited, start);           // writes "Bottom" = "450.000000" only

#include "colour/Colour.h"
#include "colour/ColourSpace.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The twelve numeric values of the Wavelength key, in the order the defaults are written.
enum class Setting {
    Bottom,    // wavelength of the first working bell, nm
    Top,       // wavelength of the last working bell, nm
    Intensity, // brightness factor
    Gamma,     // display gamma; 0 selects the BT.709 curve
    RedX,      // chromaticity of the red primary
    RedY,
    GreenX, // of the green primary
    GreenY,
    BlueX, // of the blue primary
    BlueY,
    WhiteX, // of the white point
    WhiteY,
};
inline constexpr std::size_t kSettingCount = 12;

// How a value is named in the store and edited.
struct SettingInfo {
    const char* name; // value name in the Wavelength key, "Red X"
    const char* unit; // shown after the number, " nm" or ""
    double minimum;   // editor's lower limit
    double maximum;   // editor's upper limit
    double step;      // one click of the editor
    int decimals;     // digits shown after the point
};

// One row per Setting, in the same order.
const SettingInfo& InfoOf(Setting setting);

// The two highlight colours of the Config key, as 0x00BBGGRR.
enum class Highlight { Treble, Tenor };
const char* NameOf(Highlight highlight); // "Treble Colour", "Tenor Colour"

class ColourSettings {
public:
    double Get(Setting setting) const { return m_values[Index(setting)]; }
    void Set(Setting setting, double value) { m_values[Index(setting)] = value; }
    ColourRef Colour(Highlight h) const { return m_highlights[static_cast<std::size_t>(h)]; }
    void SetColour(Highlight h, ColourRef c) { m_highlights[static_cast<std::size_t>(h)] = c; }

    CColourSpace Space() const; // the four chromaticities as the colour model takes them
    void SetSpace(const CColourSpace& space);

    friend bool operator==(const ColourSettings&, const ColourSettings&) = default;

private:
    static std::size_t Index(Setting setting) { return static_cast<std::size_t>(setting); }

    std::array<double, kSettingCount> m_values{}; // by Setting
    std::array<ColourRef, 2> m_highlights{};      // by Highlight
};

// The values the first start writes (shell/config's defaults); both highlight colours black,
// as a missing one reads.
ColourSettings DefaultColourSettings();

// The values as the store holds them. A missing Wavelength value reads as its default: before
// Vantrel's first start nothing is stored, and that start fills in just those defaults.
ColourSettings ReadColourSettings();

// What a write of the settings did.
struct SettingsWritten {
    int values = 0;    // values written
    std::string error; // why nothing was written ("the settings folder is read-only"); empty
                       // when the values reached the settings file
};

// Writes every value of `edited` whose stored text would differ from that of `stored`
// ("%f" for the twelve, "%d" for the colours), and nothing else, in one write of the settings
// file.
SettingsWritten WriteChangedSettings(const ColourSettings& edited, const ColourSettings& stored);

// Whether the braid draws the treble and the tenor in their highlight colours ("Show Treble",
// "Show Tenor" of the Config key, as they stand now).
struct HighlightsShown {
    bool treble = false;
    bool tenor = false;
};
HighlightsShown ReadHighlightsShown();

// A doubtful value and what it does to the colours.
struct SettingWarning {
    Setting setting;  // the value it is shown beside
    std::string text; // "Bottom is above Top: the spectrum runs backwards"
};

// Every warning that applies to `settings`; none for the defaults. Nothing here is refused:
// the braid draws whatever the store holds, and these say what to expect.
std::vector<SettingWarning> CheckSettings(const ColourSettings& settings);

// A published colour space by its chromaticities.
struct ColourPreset {
    const char* name;   // "Display P3"
    CColourSpace space; // primaries and white point
};

// The program's defaults, sRGB / BT.709, Display P3 and BT.2020, in that order.
const std::vector<ColourPreset>& ColourPresets();

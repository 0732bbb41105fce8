#pragma once

// The first start's writer, and the zoom reader with its own default. The other settings'
// defaults stand beside their readers ("Speed" in Speed.h, the on/off settings in Switches.h,
// the sound's in SoundSettings.h), and the first start takes the ones it writes from there.

#include <span>

class CRegistry;

inline constexpr int kDefaultZoom = 12; // band width in pixels when "Zoom" is missing
inline constexpr int kMaxZoom = 20;     // widest band the zoom slider offers in pixels
inline constexpr int kFitZoom = 0;      // "Zoom" 0: Fit, bands as wide as the view allows

// "Method" as a first start writes it: the method list's first entry after "None", the first
// of the method library that start catalogues, which the window then selects and rings.
inline constexpr int kFirstStartMethod = 1;

// What the window last rang, read at the next start: "Method", the method list's item (0 is
// "None"), and "Touch", the touch file ringing ("" for the plain course).
inline constexpr const char* kLastMethod = "Method";
inline constexpr const char* kLastTouch = "Touch";

// A Wavelength value and its default.
struct WavelengthDefault {
    const char* name; // value name in the Wavelength key, "Red X"
    double value;     // written with "%f"
};

// The twelve Wavelength defaults, in the order they are written. Every reader that shows a
// missing colour value (Colour Adjustment before the first start) takes its default from here.
std::span<const WavelengthDefault> WavelengthDefaults();

// Unless "Defaults" in `config` (open on the Config key) reads as non-zero, writes the ten
// Config defaults through `config` and the twelve Wavelength defaults through a store of its
// own, in a fixed order, as "%d" and "%f" texts ("Bottom" → "460.000000"). True when it wrote
// them: this is the first start. With no "Defaults" at all, only missing values are written:
// values set before the first start (colours from Colour Adjustment) are kept. "Defaults" set
// to 0 by hand asks for every default again, and every value is written.
bool ApplyDefaults(CRegistry& config);

// "Zoom" from `config`: 0 is Fit (kFitZoom); a missing, negative or unreadable value gives 12,
// which is written back as "12"; values above 20 read as 20.
int ReadZoom(CRegistry& config);

// A "Zoom" value as the braid takes it: 0 stays Fit, below 0 gives 12, above 20 gives 20.
// 0 → 0, -3 → 12, 35 → 20.
int ZoomInRange(int zoom);

#pragma once

// Default settings: the ones written on the first start, and the zoom reader's own default.

class CRegistry;

inline constexpr int kDefaultZoom = 12; // band width in pixels when "Zoom" is missing or 0
inline constexpr int kMaxZoom = 20;     // widest band the zoom slider offers

// Unless "Defaults" in `config` (open on the Config key) reads as non-zero, writes the nine
// Config defaults through `config` and the twelve Wavelength defaults through a store of its
// own, in a fixed order, as "%d" and "%f" texts ("Bottom" → "460.000000"). True when it wrote
// them: this is the first start.
bool ApplyDefaults(CRegistry& config);

// "Zoom" from `config`: a missing, 0 or negative value (hand-edited nonsense reads as 0) gives
// 12, which is written back as "12"; values above 20 read as 20.
int ReadZoom(CRegistry& config);

// A "Zoom" value as a band width: below 1 gives 12, above 20 gives 20. 0 → 12, 35 → 20.
int ZoomInRange(int zoom);

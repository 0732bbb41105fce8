#pragma once

// How many bells the braid rings and how wide their bands are: "Bells" (Fit or 3 to 33), the
// Zoom's Fit position, and the rules that turn them and the view's width into a stage and a
// band width. The window, its toolbar and the headless picture all take them from here.
//   StageToOffer(600, 12, kFitBells) → 50     StageToOffer(600, 12, 8) → 8
//   StageToOffer(600, kFitZoom, kFitBells) → 8 FitBandWidth(600, 8) → 75, (1200, 6) → 120

class CRegEntry;
class CRegistry;

inline constexpr int kFitBells = 0; // "Bells" 0 or missing: as many as fit the view
inline constexpr int kDefaultBells = kFitBells;
inline constexpr int kLeastBells = 3;       // fewest bells the Bells control offers
inline constexpr int kMostBells = 33;       // most: the bells the symbols can name
inline constexpr int kBellsAtFitAndFit = 8; // Fit with Bells = Fit: "as many as fit" has no answer
inline constexpr int kWidestFitBand = 120;  // widest band Zoom's Fit gives, pixels
inline constexpr int kLeastNumberedBand = 14; // bands narrower than this show no bell numbers

// "Bells" from `config`: missing, 0 or anything outside 3 to 33 is Fit (0). Nothing is written.
int ReadBells(CRegistry& config);
// A "Bells" value as the braid takes it: 3 to 33 stay, anything else is Fit. 8 → 8, 2 → 0.
int BellsInRange(int bells);

// The "Zoom" entry as stored: 0 Fit, 1 or more a band width, −1 when missing, negative or not a
// number ("wide"), which its reader replaces with the default.
int ZoomSetting(const CRegEntry& zoom);

// The stage the braid asks the method for, before its header may lower it, for a view `width`
// pixels wide at `zoom` (a band width or kFitZoom) and `bells` (3 to 33 or kFitBells).
int StageToOffer(int width, int zoom, int bells);

// The band width at Fit: the view's width over the columns the stage draws (an odd stage has
// a column of its own beside the bells), in whole pixels, at least 1 and at most 120.
int FitBandWidth(int width, int stage);

// Columns a row of `stage` bells fills: the bells, and the odd stage's column beside them.
inline int ColumnsFor(int stage) {
    return stage + stage % 2;
}

// The left margin that centres `stage` bells' bands of `band` pixels in `width`; 0 when they
// are as wide as the view or wider.
int CentredLeft(int width, int stage, int band);

/*
 * Turns the stored "Bells" and "Zoom" settings and the view's width into a stage, a band width at
 * Fit and a left margin. Values out of range fall back to Fit or to "missing" rather than failing.
 */
#include "shell/config/BraidSize.h"

#include "shell/config/Defaults.h"
#include "shell/config/RegEntry.h"
#include "shell/config/Registry.h"

#include <algorithm>
#include <cctype>

int ReadBells(CRegistry& config) {
    return BellsInRange(config.Entry("Bells").AsInt());
}

int BellsInRange(int bells) {
    return bells >= kLeastBells && bells <= kMostBells ? bells : kFitBells;
}

int ZoomSetting(const CRegEntry& zoom) {
    if (!zoom.Exists())
        return -1;
    const int value = zoom.AsInt();
    // A non-zero value needs no text check: any negative reads as missing.
    if (value != 0)
        return value < 0 ? -1 : value;
    // AsInt reads nonsense as 0 too; only a written 0 asks for Fit.
    const char* text = zoom.Text();
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    // Blanks and one sign are skipped, so "0" or " -0" gives Fit, while "wide" or "" reads as
    // missing.
    return *text >= '0' && *text <= '9' ? kFitZoom : -1;
}

int StageToOffer(int width, int zoom, int bells) {
    if (bells != kFitBells)
        return bells;
    if (zoom == kFitZoom)
        return kBellsAtFitAndFit;
    return std::max(width, 0) / std::max(zoom, 1);
}

int FitBandWidth(int width, int stage) {
    const int columns = std::max(ColumnsFor(std::max(stage, 0)), 1);
    return std::clamp(width / columns, 1, kWidestFitBand);
}

int CentredLeft(int width, int stage, int band) {
    // For example, 600 pixels, stage 7 and bands of 50 give 8 columns of 400 pixels and a margin
    // of 100.
    return std::max((width - ColumnsFor(std::max(stage, 0)) * band) / 2, 0);
}

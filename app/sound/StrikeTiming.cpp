#include "sound/StrikeTiming.h"

#include "sound/BellTuning.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

// Rows struck from the first, kFirstRow, to `row`: a pull is rows 2k and 2k + 1 of this count.
std::int64_t Struck(std::int64_t row) {
    return row - kFirstRow;
}

// The blow slot (in blow intervals from the start) of a place in a row: the lead-in, the rows
// before it, and one gap before every handstroke row up to and including its own pull.
double Slot(const StrikeTiming& timing, std::int64_t row, int place) {
    const std::int64_t struck = Struck(row);
    return kLeadInBlows + static_cast<double>(struck) * timing.stage + place +
           timing.gap * static_cast<double>(struck / 2 + 1);
}

// Rows struck (from kFirstRow) once `sample` samples have played, as ChangesAt counts them.
double RowsStruckAt(const StrikeTiming& timing, double sample) {
    const double slot = sample / timing.blowSamples - kLeadInBlows;
    const double pullLength = 2.0 * timing.stage + timing.gap; // a handstroke and a backstroke
    if (slot < timing.gap)
        return 0;
    const double pull = std::floor((slot - timing.gap) / pullLength);
    const double into = slot - timing.gap - pull * pullLength; // from the handstroke's first blow
    if (into < timing.stage)
        return 2 * pull + into / timing.stage;
    return 2 * pull + 1 + (into - timing.stage) / (timing.stage + timing.gap);
}

} // namespace

double GapInTenths(double gap) {
    if (!(gap > 0)) // NaN too
        return 0;
    return std::round(std::min(gap, kMostGap) * 10) / 10;
}

double BlowSeconds(int pealMinutes, double gap, int stage) {
    pealMinutes = std::clamp(pealMinutes, kLeastPealMinutes, kMostPealMinutes);
    const int bells = std::max(StruckStage(stage), 1);
    return pealMinutes * 60.0 / (kPealChanges * (bells + GapInTenths(gap) / 2));
}

StrikeTiming MakeStrikeTiming(int pealMinutes, double gap, int stage, int sampleRate) {
    StrikeTiming timing;
    timing.sampleRate = std::max(sampleRate, 1);
    timing.gap = GapInTenths(gap);
    timing.stage = std::max(StruckStage(stage), 1);
    timing.blowSamples = BlowSeconds(pealMinutes, timing.gap, timing.stage) * timing.sampleRate;
    return timing;
}

std::int64_t StrikeSample(const StrikeTiming& timing, std::int64_t row, int place) {
    return std::llround(Slot(timing, row, place) * timing.blowSamples);
}

double ChangesAt(const StrikeTiming& timing, double sample) {
    return std::max(RowsStruckAt(timing, sample) - static_cast<double>(Struck(0)), 0.0);
}

double ChangesPerSecond(const StrikeTiming& timing) {
    return timing.sampleRate / (timing.blowSamples * (timing.stage + timing.gap / 2.0));
}

} // namespace sound

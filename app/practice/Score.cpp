/*
 * Sorts a ringer's blows into handstrokes and backstrokes, and also totals all of them together.
 * Each group keeps a running tally that becomes the reported figures at the end. Every blow adds
 * to `blows`. A missed blow adds only there and to `missed`, so the timing figures come from
 * struck blows alone.
 */
#include "practice/Score.h"

#include <cmath>

namespace practice {

namespace {

struct Sums {
    int blows = 0, missed = 0, clashes = 0, within = 0;
    std::vector<double> errors; // of the blows struck

    void Add(const Blow& blow) {
        ++blows;
        if (blow.Missed()) {
            ++missed;
            return;
        }
        const double error = blow.ErrorMs();
        clashes += blow.clash ? 1 : 0;
        // A blow exactly 50 ms early or late still counts as within.
        within += std::abs(error) <= kFairMs ? 1 : 0;
        errors.push_back(error);
    }

    StrokeScore Score() const {
        StrokeScore score;
        score.blows = blows;
        score.missed = missed;
        score.clashes = clashes;
        if (!errors.empty()) {
            const auto n = static_cast<double>(errors.size());
            double sum = 0, squares = 0, spread = 0;
            for (const double e : errors) {
                sum += e;
                squares += e * e;
            }
            score.meanMs = sum / n;
            for (const double e : errors)
                spread += (e - score.meanMs) * (e - score.meanMs);
            // The RMS is measured about zero, the true place. Errors of +30 and −30 give a mean of
            // 0 and an RMS of 30.
            score.rmsMs = std::sqrt(squares / n);
            // The population deviation: the ringer's own spread over these blows, about their
            // mean, worked in two passes so a steady error gives exactly 0.
            score.sdMs = std::sqrt(spread / n);
        }
        // Missed blows stay in the denominator, so two blows struck within out of four give 0.5.
        // With no blows at all, within50 is left at 0 rather than divided by zero.
        if (blows > 0)
            score.within50 = static_cast<double>(within) / blows;
        return score;
    }
};

} // namespace

Score ScoreBlows(const std::vector<Blow>& blows) {
    Sums hand, back, all;
    for (const Blow& blow : blows) {
        (blow.handstroke ? hand : back).Add(blow);
        all.Add(blow);
    }
    return Score{hand.Score(), back.Score(), all.Score()};
}

} // namespace practice

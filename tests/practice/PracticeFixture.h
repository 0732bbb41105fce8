#pragma once

// A ringer made of key times: each blow pressed a chosen number of ms from where the rhythm
// puts it, against Plain Bob Minor from the methods table.

#include "practice/Engine.h"
#include "tests/touch/TouchFixture.h"

#include <functional>
#include <optional>

namespace practice::testing {

inline constexpr double kBlowMs = 100; // round numbers: a gap of one is 100 ms more

// The 120 of Plain Bob Minor with bobs at the 1st, 5th, 6th and 10th lead ends.
inline constexpr const char* kBobMinor120 =
    "6 bells\nimport \"Plain Bob Minor\"\nprove 2(b, 3p, b)\n";

inline touch::MethodCalls PlainBobMinor() {
    std::string error;
    return *touch::testing::LibraryImporter()("Plain Bob Minor", 6, error);
}

inline Setup MinorSetup(std::vector<int> bells = {1}, bool keepGoing = false) {
    Setup setup;
    setup.stage = 6;
    setup.bells = std::move(bells);
    setup.keepGoing = keepGoing;
    setup.blowMs = kBlowMs;
    setup.gapBlows = 1;
    setup.method = PlainBobMinor();
    return setup;
}

// The error of blow `index` (from 0) of the ringer's first bell; nothing: not struck.
using Errors = std::function<std::optional<double>(int index)>;

// Rings `blows` of key 0's blows, each at its due time plus its error; a blow left unstruck
// is passed by running on to the next one's time. The other bells run as they fall.
inline void Ring(CPracticeEngine& engine, int blows, const Errors& errors) {
    for (int i = 0; i < blows && !engine.Stood(); ++i) {
        const std::optional<double> due = engine.DueMs(0);
        if (!due)
            return;
        const std::optional<double> error = errors(i);
        if (!error) {
            engine.RunTo(*due + 3 * kBlowMs); // passed over, and past half way to the next
            continue;
        }
        engine.Press(0, *due + *error);
    }
}

} // namespace practice::testing

#pragma once

// A touch's text rung with the methods of the test's table, for the tests of what a rung touch
// holds and says. Apart from TouchFixture.h, which QtTest programs include too.

#include "tests/touch/TouchFixture.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace touch::testing {

// The touch `source` read and rung; a text that does not read fails the calling test and
// gives no touch.
inline std::optional<RungTouch> Rung(const std::string& source) {
    std::string error;
    const std::optional<Touch> touch = ReadTouch(source, "t.touch", LibraryImporter(), error);
    EXPECT_TRUE(touch) << error;
    if (!touch)
        return std::nullopt;
    TextError at;
    return RingTouch(*touch, at);
}

} // namespace touch::testing

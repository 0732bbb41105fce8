// Where floating toolbars stand: each at its own point, moved down only where it would cover
// another, and kept on the screen.
#include "platform/ui/FloatingLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::FloatingFrame;
using platform::StackFloatingFrames;

const QRect kScreen1366(0, 0, 1366, 768);
const QRect kScreen1023(0, 0, 1023, 768);

// The main window's three bars as they float, framed by a 22-pixel title bar and borders.
const FloatingFrame kControls{{100, 100}, {952, 52}};
const FloatingFrame kInfo{{100, 150}, {568, 52}};
const FloatingFrame kOptions{{100, 200}, {214, 52}};

void ExpectNoTwoOverlap(const std::vector<FloatingFrame>& frames,
                        const std::vector<QPoint>& places) {
    ASSERT_EQ(places.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(
                QRect(places[i], frames[i].size).intersects(QRect(places[j], frames[j].size)))
                << "frames " << i << " and " << j;
}

struct Case {
    const char* name;
    std::vector<FloatingFrame> frames;
    QRect screen;
    std::vector<QPoint> expected;
};

class StackFloatingFramesCases : public testing::TestWithParam<Case> {};

TEST_P(StackFloatingFramesCases, placesEachFrame) {
    const Case& c = GetParam();
    const std::vector<QPoint> places = StackFloatingFrames(c.frames, c.screen);
    EXPECT_EQ(places, c.expected);
    ExpectNoTwoOverlap(c.frames, places);
}

INSTANTIATE_TEST_SUITE_P(
    FloatingLayout, StackFloatingFramesCases,
    testing::Values(
        Case{"alone at its point", {kInfo}, kScreen1366, {{100, 150}}},
        // Info's point lies inside the Controls frame: it goes down by that frame's height.
        Case{"second below the first", {kInfo, kControls}, kScreen1366, {{100, 202}, {100, 100}}},
        // Options would then stand on Info: down by both frames above it.
        Case{"all three",
             {kInfo, kControls, kOptions},
             kScreen1366,
             {{100, 202}, {100, 100}, {100, 304}}},
        Case{"Options alone under Controls",
             {kControls, kOptions},
             kScreen1366,
             {{100, 100}, {100, 200}}},
        Case{"frames clear of each other stay",
             {{{100, 100}, {300, 30}}, {{100, 150}, {300, 30}}, {{100, 200}, {300, 30}}},
             kScreen1366,
             {{100, 100}, {100, 150}, {100, 200}}},
        // Wider than the space right of its point: left as far as keeps it on the screen.
        Case{"wide frame moves left", {kControls, kInfo}, kScreen1023, {{71, 100}, {100, 202}}},
        Case{"wider than the screen", {{{100, 100}, {1200, 52}}}, kScreen1023, {{0, 100}}},
        Case{"kept above the screen's bottom",
             {{{100, 740}, {300, 52}}},
             kScreen1366,
             {{100, 716}}}),
    [](const testing::TestParamInfo<Case>& param) {
        std::string name = param.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Whatever the sizes and points, on a screen tall enough for them all: no two frames overlap,
// none stands above its point, and none leaves its point's column unless the screen's right
// edge pushed it.
TEST(FloatingLayout, noTwoFramesEverOverlap) {
    std::mt19937 random(25);
    for (int round = 0; round < 500; ++round) {
        std::vector<FloatingFrame> frames;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i)
            frames.push_back(
                {{static_cast<int>(random() % 300), static_cast<int>(random() % 300)},
                 {50 + static_cast<int>(random() % 1000), 20 + static_cast<int>(random() % 80)}});
        const QRect screen(0, 0, 1023 + static_cast<int>(random() % 900), 1080);
        const std::vector<QPoint> places = StackFloatingFrames(frames, screen);
        ExpectNoTwoOverlap(frames, places);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_GE(places[i].y(), frames[i].fixed.y());
            EXPECT_LE(places[i].x(), frames[i].fixed.x());
            EXPECT_LE(places[i].x() + frames[i].size.width(),
                      std::max(screen.width(), frames[i].size.width()));
        }
    }
}

} // namespace

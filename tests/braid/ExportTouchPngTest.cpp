// --export-png --touch draws the touch's calls: at each lead end that --prove --rows marks with
// a call, a rule in the call colour across the bands and the call's tag in the margin just
// above it; no other lead end has either.
#include "braid/Braid.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/RunHeadlessArgs.h"
#include "tests/support/TempConfig.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTouches = std::string(VANTREL_SOURCE_DIR) + "/touches/";

using testprogram::RunHeadlessArgs;

std::uint32_t ColourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(pixel)) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

// The rows (from 1) that --prove --rows marks with a call.
std::set<int> CalledRows(const std::string& touchFile) {
    testing::internal::CaptureStdout();
    RunHeadlessArgs({"--prove", touchFile, "--rows"});
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::set<int> called;
    std::string line;
    for (int row = 0; std::getline(out, line); ++row)
        if (line.find('\t') != std::string::npos)
            called.insert(row);
    return called;
}

class ExportTouchPng : public testing::TestWithParam<const char*> {
protected:
    TempConfigDir m_config;
    std::string m_out = m_config.Path().toStdString() + "/touch.png";
};

TEST_P(ExportTouchPng, tagsAndRulesStandAtTheCalledLeadEnds) {
    const std::string file = kTouches + GetParam();
    const std::set<int> called = CalledRows(file);
    ASSERT_FALSE(called.empty());
    constexpr int kZoom = 12, kChanges = 120, kWidth = 200;
    constexpr int kHeight = kChanges * kZoom + 2; // every change shown
    {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        config.Entry("Defaults").SetText("1");
        config.Entry("Zoom").SetText(std::to_string(kZoom));
    }
    ASSERT_EQ(RunHeadlessArgs({"--export-png", m_out, "--touch", file, "--width",
                               std::to_string(kWidth), "--height", std::to_string(kHeight),
                               "--changes", std::to_string(kChanges)}),
              0);
    const QImage image(QString::fromStdString(m_out));
    ASSERT_FALSE(image.isNull());
    const int left = (kWidth - 6 * kZoom) / 2; // the bands of six (or five and a cover) centred
    const int margin = left + 6 * kZoom + 1;   // past the bands
    for (int row = 1; row <= kChanges; ++row) {
        const int rule = kHeight - 2 - (kChanges - row) * kZoom; // the row's last pixel row
        const bool ruled = ColourAt(image, left, rule) == CBraid::kCallColour;
        bool tagged = false;
        for (int y = std::max(rule - 14, 0); y < rule; ++y)
            for (int x = margin; x < kWidth; ++x)
                tagged = tagged || ColourAt(image, x, y) == CBraid::kCallColour;
        EXPECT_EQ(ruled, called.contains(row)) << "row " << row;
        if (called.contains(row)) {
            EXPECT_TRUE(tagged) << "row " << row;
        }
    }
}

// A touch fixes its stage: "Bells" at 3 (or 33) has no say in the picture of a touch on six,
// whose six bands stand centred where the zoom puts them.
TEST(ExportTouchPngStage, theTouchsOwnStageWhateverBellsSays) {
    TempConfigDir settings;
    const std::string out = settings.Path().toStdString() + "/touch.png";
    constexpr int kZoom = 12, kWidth = 200;
    for (const char* bells : {"3", "33"}) {
        {
            CRegistry config;
            config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                        platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
            config.Entry("Defaults").SetText("1");
            config.Entry("Zoom").SetText(std::to_string(kZoom));
            config.Entry("Bells").SetText(bells);
        }
        ASSERT_EQ(RunHeadlessArgs({"--export-png", out, "--force", "--touch",
                                   kTouches + "plain-bob-minor-120.touch", "--width",
                                   std::to_string(kWidth), "--height", "120"}),
                  0)
            << "Bells " << bells;
        const QImage image(QString::fromStdString(out));
        ASSERT_FALSE(image.isNull());
        const int left = (kWidth - 6 * kZoom) / 2;
        const std::uint32_t margin = ColourAt(image, 1, 60);
        EXPECT_NE(ColourAt(image, left + 1, 60), margin) << "Bells " << bells;
        EXPECT_NE(ColourAt(image, left + 6 * kZoom - 2, 60), margin) << "Bells " << bells;
        EXPECT_EQ(ColourAt(image, left - 2, 60), margin) << "Bells " << bells;
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, ExportTouchPng,
                         testing::Values("plain-bob-minor-720.touch", "grandsire-doubles-120.touch",
                                         "plain-bob-minor-120.touch"));

// Touches every other mode takes are drawn too: the 5600 of the touch guide, whose method is
// its own place notation and imports nothing, and a file that begins with a byte-order mark.
TEST(ExportTouchPngText, aTouchInPlaceNotationAndOneAfterAByteOrderMarkAreDrawn) {
    const TempConfigDir config;
    const std::string folder = config.Path().toStdString();
    const std::string notation = "8 bells\n"
                                 "Cambridge = &-3-4-25-36-4-5-6-7\n"
                                 "p = Cambridge, +2\n"
                                 "b = Cambridge, +4\n"
                                 "M  = p,p,b,p,p,p,p\n"
                                 "MW = p,p,b,b,p,p,p\n"
                                 "WH = p,p,p,b,p,p,b\n"
                                 "H  = p,p,p,p,p,p,b\n"
                                 "prove 5(M, MW, WH, H, H)\n";
    const std::string marked = "\xEF\xBB\xBF"
                               "6 bells\nimport \"Plain Bob\"\nprove 2(b, 3p, b)\n";
    for (const std::string& text : {notation, marked}) {
        const std::string touch = folder + "/t.touch", out = folder + "/t.png";
        std::ofstream(touch, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(RunHeadlessArgs({"--export-png", out, "--touch", touch, "--force"}), 0) << text;
        EXPECT_FALSE(QImage(QString::fromStdString(out)).isNull()) << text;
    }
}

} // namespace

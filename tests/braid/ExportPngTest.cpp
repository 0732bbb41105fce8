#include "braid/BellNumbers.h"
#include "braid/Braid.h"
#include "braid/headless/ExportTarget.h"
#include "colour/SpectralColour.h"
#include "common/Bells.h"
#include "platform/drawing/BellGlyphs.h"
#include "platform/drawing/DrawingSurface.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/RunHeadlessArgs.h"
#include "tests/support/TempConfig.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kData = VANTREL_TEST_DATA;

using testprogram::RunHeadlessArgs;

// 0x00BBGGRR of a picture's pixel.
std::uint32_t ColourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(pixel)) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

class ExportPng : public testing::Test {
protected:
    // Writes settings into the temporary store as the program would.
    static void Set(const char* key,
                    const std::vector<std::pair<const char*, const char*>>& values) {
        CRegistry store;
        store.Open(platform::HKEY_CURRENT_USER, key,
                   platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        for (auto [name, text] : values)
            store.Entry(name).SetText(text);
    }

    // The picture written by --export-png with `extra` options.
    QImage Export(const std::vector<std::string>& extra, int expectedStatus = 0) {
        std::vector<std::string> arguments{"--export-png", m_out};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        EXPECT_EQ(RunHeadlessArgs(arguments), expectedStatus);
        return QImage(QString::fromStdString(m_out));
    }

    TempConfigDir m_config;
    std::string m_out = m_config.Path().toStdString() + "/braid.png";
};

TEST_F(ExportPng, bandsTakeTheSpectrumOfTheSettings) {
    Set(kConfigKey, {{"Defaults", "1"},
                     {"Zoom", "10"},
                     {"Show Treble", "1"},
                     {"Treble Colour", "0x0000FF00"},
                     {"Show Tenor", "0"}});
    Set(kWavelengthKey, {{"Bottom", "480"},
                         {"Top", "600"},
                         {"Intensity", "1.0"},
                         {"Gamma", "0"},
                         {"Red X", "0.64"},
                         {"Red Y", "0.33"},
                         {"Green X", "0.30"},
                         {"Green Y", "0.60"},
                         {"Blue X", "0.15"},
                         {"Blue Y", "0.06"},
                         {"White X", "0.3127"},
                         {"White Y", "0.3290"}});
    const QImage image = Export({"--width", "85", "--height", "40"});
    ASSERT_EQ(image.size(), QSize(85, 40));

    // "None" on 8 bells after the default 4 changes (4 × 10 rows ≥ 39): rounds at the bottom.
    const CColourSpace space({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290});
    std::vector<std::uint32_t> expected{0x0000FF00};
    for (int k = 0; k < 7; ++k)
        expected.push_back(SpectralColour(480 + k * 120.0 / 6, space, 1.0, 0.0));
    for (int y : {0, 39}) { // the bottom change and the top row, reached by the default count
        const int shift = y == 39 ? 0 : 1; // the change before rounds is the cross
        // Eight bands of 10 in 85 pixels: centred, two pixels of margin left and three right.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(ColourAt(image, 2 + k * 10 + 5, y), expected[k ^ shift]) << k << " row " << y;
        for (int x : {0, 1, 82, 83, 84})
            EXPECT_EQ(ColourAt(image, x, y), CBraid::kMarginColour) << x;
    }
}

TEST_F(ExportPng, firstStartUsesTheDefaultSettings) {
    const QImage image = Export({"--width", "96", "--height", "30", "--changes", "2"});
    ASSERT_FALSE(image.isNull());
    const CColourSpace space({0.67, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.3291});
    // Treble shown in its default colour (black); seven working bells from 460 to 620 nm.
    EXPECT_EQ(ColourAt(image, 5, 29), 0u);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(ColourAt(image, k * 12 + 5, 29),
                  SpectralColour(460 + (k - 1) * 160.0 / 6, space, 1.23, 2.2))
            << k;
    // Two changes of twelve rows fill 25 rows; the five above stay white.
    EXPECT_EQ(ColourAt(image, 5, 4), 0x00FFFFFFu);
    // The first change, a cross, tops the braid: bell 2 leads.
    EXPECT_EQ(ColourAt(image, 5, 5), SpectralColour(460, space, 1.23, 2.2));
}

TEST_F(ExportPng, methodFileSetsTheStageAndTheRedColumn) {
    Set(kConfigKey, {{"Defaults", "1"}, {"Zoom", "12"}, {"Show Treble", "0"}});
    const QImage image = Export(
        {"--method", kData + "/braid/odd-plain-hunt.zelq", "--width", "100", "--height", "20"});
    ASSERT_FALSE(image.isNull());
    // Seven bells and the red column, 96 pixels centred in 100.
    for (int x = 86; x < 98; ++x)
        EXPECT_EQ(ColourAt(image, x, 19), 0x000000FFu) << x;
    for (int x : {0, 1, 98, 99})
        EXPECT_EQ(ColourAt(image, x, 19), CBraid::kMarginColour) << x;
}

// The rows --rows prints, one string of symbols a row: rounds first.
std::vector<std::string> PrintedRows(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStdout();
    std::vector<std::string> all{"--rows"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(RunHeadlessArgs(all), 0);
    std::vector<std::string> rows;
    std::string text = testing::internal::GetCapturedStdout();
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        rows.push_back(text.substr(start, end - start));
    return rows;
}

// Every cell of the picture holds the cached image of the symbol the rows put there, laid over
// the band's colour, pixel for pixel; no other symbol's image fits it.
TEST_F(ExportPng, numbersAtZoomTwentyStandWhereTheRowsPutTheirBells) {
    static int argc = 1;
    static char name[] = "braid_headless_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication fonts(argc, argv); // the glyphs of this process and of the export
    Set(kConfigKey, {{"Defaults", "1"}, {"Zoom", "20"}, {"Show Treble", "1"}});
    const std::string method = kData + "/methods/plain-bob.zelq";
    constexpr int kChanges = 12, kZoom = 20, kHeight = 260;
    const QImage image =
        Export({"--method", method, "--width", "160", "--height", std::to_string(kHeight),
                "--changes", std::to_string(kChanges), "--numbers"});
    ASSERT_EQ(image.size(), QSize(160, kHeight));
    const std::vector<std::string> rows =
        PrintedRows({method, "--stage", "8", "--changes", std::to_string(kChanges)});
    ASSERT_EQ(rows.size(), std::size_t(kChanges + 1));

    CBellGlyphs glyphs;
    for (int change = kChanges; change > 0; --change) {
        const int top = kHeight - 1 - (kChanges - change + 1) * kZoom;
        for (int k = 0; k < 8; ++k) {
            const int left = k * kZoom;
            const std::uint32_t colour = ColourAt(image, left, top);
            const std::uint32_t band = CDrawingSurface::ToStored(colour);
            std::string fits;
            for (int bell = 0; bell < CBellGlyphs::kSymbols; ++bell) {
                const BellGlyph* glyph =
                    glyphs.Glyph(bell, braid::WhiteInkOn(colour), false, kZoom);
                ASSERT_NE(glyph, nullptr);
                bool same = true;
                for (int y = 0; y < kZoom && same; ++y)
                    for (int x = 0; x < kZoom && same; ++x)
                        same = image.pixel(left + x, top + y) ==
                               CDrawingSurface::Over(glyph->pixels[y * kZoom + x], band);
                if (same)
                    fits += bells::kSymbols[bell];
            }
            EXPECT_EQ(fits, std::string(1, rows[change][k]))
                << "change " << change << ", place " << k + 1;
        }
    }
}

TEST_F(ExportPng, failuresGiveStatusOne) {
    Export({"--method", kData + "/braid/no-such-file.zelq"}, 1);
    m_out = m_config.Path().toStdString() + "/missing-dir/braid.png";
    Export({"--width", "10", "--height", "10"}, 1);
}

// A picture too large for the memory left is a failure like any other, not a crash.
class ExportPngMemory : public ExportPng, public testing::WithParamInterface<rlim_t> {};

TEST_P(ExportPngMemory, pictureWithoutMemoryGivesStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const auto run = [&] {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
            std::_Exit(4);
        std::fclose(statm);
        const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + GetParam();
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(5);
        const std::optional<int> status = RunHeadlessArgs(
            {"--export-png", m_out, "--width", "16384", "--height", "16384", "--changes", "0"});
        std::_Exit(status == 1 ? 0 : 6);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "not enough memory for a 16384 x 16384");
}

// Room beyond what the test already holds: 1.5 GiB takes the surface but not the picture,
// 0.5 GiB not even the surface.
INSTANTIATE_TEST_SUITE_P(Room, ExportPngMemory, testing::Values(rlim_t{3} << 29, rlim_t{1} << 29));

// What the window saves (File > Export Diagram) asks the exports' guard, without --force: a
// listed method and a read-only file are refused with the reason, a new file is not.
TEST_F(ExportPng, theWindowsSavesAskTheOneGuard) {
    const std::string folder = m_config.Path().toStdString();
    const std::string listed = folder + "/listed.zelq", kept = folder + "/kept.pdf";
    std::ofstream(listed) << "listed";
    std::ofstream(kept) << "kept";
    ::chmod(kept.c_str(), 0444);
    Set(kMethodsKey, {{"1", listed.c_str()}});
    EXPECT_EQ(headless::WhyNotSaveTo(listed), "it is a method file in the method list");
    EXPECT_EQ(headless::WhyNotSaveTo(kept), "it is read-only");
    EXPECT_EQ(headless::WhyNotSaveTo(folder + "/new.pdf"), "");
}

} // namespace

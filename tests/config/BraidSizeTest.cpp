// How many bells and how wide: the "Bells" and "Zoom" values old and new, and the rules that
// turn them and the view's width into the stage offered, the band width at Fit and the margin
// that centres the braid.
#include "shell/config/BraidSize.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using platform::RegistryValue;

class BraidSize : public ::testing::Test {
protected:
    int BellsStored(const std::optional<RegistryValue>& stored) {
        if (stored)
            m_store->Put(kConfigKey, "Bells", *stored);
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
        return ReadBells(config);
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_store};
};

TEST_F(BraidSize, bellsReadsFitOrANumberFromThreeToThirtyThree) {
    const struct {
        std::optional<RegistryValue> stored; // nothing: missing
        int bells;
    } cases[] = {
        {std::nullopt, kFitBells},
        {RegistryValue::Text("0"), kFitBells},
        {RegistryValue::Text("3"), 3},
        {RegistryValue::Text("8"), 8},
        {RegistryValue::Number(6), 6},
        {RegistryValue::Text("33"), 33},
        {RegistryValue::Text("2"), kFitBells},  // makes no method
        {RegistryValue::Text("34"), kFitBells}, // past the symbols
        {RegistryValue::Text("-8"), kFitBells},
        {RegistryValue::Text("many"), kFitBells},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BellsStored(c.stored), c.bells) << (c.stored ? "stored" : "missing");
    EXPECT_EQ(m_store->Get(kConfigKey, "Bells"), RegistryValue::Text("many"))
        << "the reader writes nothing back";
}

TEST_F(BraidSize, theStageOfferedFollowsBellsZoomAndWidth) {
    const struct {
        int width, zoom, bells, stage;
    } cases[] = {
        {600, 12, kFitBells, 50}, // today's rule: as many as fit
        {1200, 12, kFitBells, 100},
        {605, 12, kFitBells, 50},
        {600, 12, 6, 6}, // a chosen number, whatever the width
        {600, 12, 8, 8},
        {100, 20, 8, 8},
        {600, kFitZoom, kFitBells, kBellsAtFitAndFit}, // Fit with Fit: eight
        {600, kFitZoom, 12, 12},
        {0, 12, kFitBells, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageToOffer(c.width, c.zoom, c.bells), c.stage)
            << c.width << " wide, zoom " << c.zoom << ", bells " << c.bells;
}

TEST_F(BraidSize, fitBandsShareTheWidthInWholePixelsUpTo120) {
    const struct {
        int width, stage, band, left;
    } cases[] = {
        {600, 8, 75, 0},     {1200, 8, 120, 120}, // 150 would be wider than the widest Fit band
        {1366, 12, 113, 5},                    // rounded down: the two-pixel rest split as margins
        {1000, 6, 120, 140}, {600, 5, 100, 0}, // an odd stage's column takes a band's share
        {601, 7, 75, 0},     {300, 33, 8, 14}, // 34 columns
        {20, 33, 1, 0}, // never narrower than a pixel; the braid runs off the view
        {0, 8, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitBandWidth(c.width, c.stage), c.band) << c.width << " / " << c.stage;
        EXPECT_EQ(CentredLeft(c.width, c.stage, c.band), c.left) << c.width << " / " << c.stage;
    }
}

TEST_F(BraidSize, aFixedZoomCentresWhatItDoesNotFill) {
    EXPECT_EQ(CentredLeft(600, 8, 12), 252); // a method of fixed stage on a wide view
    EXPECT_EQ(CentredLeft(600, 50, 12), 0);
    EXPECT_EQ(CentredLeft(300, 25, 12), 0); // wider than the view with its odd column
    EXPECT_EQ(CentredLeft(85, 8, 10), 2);
}

// Old files keep their zoom; the new 0 is Fit and only a written 0 is.
TEST_F(BraidSize, zoomSettingKnowsFitFromNonsense) {
    const struct {
        std::optional<RegistryValue> stored;
        int setting;
    } cases[] = {
        {std::nullopt, -1},
        {RegistryValue::Text("0"), kFitZoom},
        {RegistryValue::Text(" 0"), kFitZoom},
        {RegistryValue::Number(0), kFitZoom},
        {RegistryValue::Text("12"), 12},
        {RegistryValue::Text("35"), 35},
        {RegistryValue::Text("wide"), -1},
        {RegistryValue::Text(""), -1},
        {RegistryValue::Text("-4"), -1},
    };
    for (const auto& c : cases) {
        if (c.stored)
            m_store->Put(kConfigKey, "Zoom", *c.stored);
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
        EXPECT_EQ(ZoomSetting(config.Entry("Zoom")), c.setting) << config.Entry("Zoom").Text();
        EXPECT_EQ(ZoomInRange(c.setting), c.setting < 0    ? kDefaultZoom
                                          : c.setting > 20 ? 20
                                                           : c.setting);
    }
}

} // namespace

// Each default has one home, beside its reader: what a first start writes is what the reader
// makes of it, and the reader's own default for a missing value (where it has one) is the same.

#include "platform/registry/MemoryRegistry.h"
#include "shell/config/BraidSize.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "shell/config/Speed.h"
#include "shell/config/Switches.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DefaultHomes : public ::testing::Test {
protected:
    void Open(CRegistry& config) {
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                    platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_store};
};

constexpr Switch kSwitches[] = {kBeep,         kShowTreble,  kShowTenor,  kShowInfo,
                                kShowControls, kShowOptions, kBellNumbers};

TEST_F(DefaultHomes, theFirstStartWritesWhatEachReaderTakesAsItsDefault) {
    CRegistry before;
    Open(before);
    const int speedWhenMissing = ReadSpeed(before);
    const int bellsWhenMissing = ReadBells(before);
    for (const Switch& setting : kSwitches)
        EXPECT_FALSE(IsOn(before, setting)) << setting.name << " missing reads as off";

    CRegistry config;
    Open(config);
    ASSERT_TRUE(ApplyDefaults(config));
    CRegistry after; // a store opened afresh sees what was written
    Open(after);
    EXPECT_EQ(ReadSpeed(after), kDefaultSpeed);
    EXPECT_EQ(ReadSpeed(after), speedWhenMissing);
    EXPECT_EQ(after.Entry("Method").AsInt(), kFirstStartMethod);
    // The first start rings as many bells as fit at zoom 12, as it always has.
    EXPECT_EQ(ReadBells(after), kDefaultBells);
    EXPECT_EQ(ReadBells(after), bellsWhenMissing);
    EXPECT_EQ(ReadZoom(after), kDefaultZoom);
    for (const Switch& setting : kSwitches)
        EXPECT_EQ(IsOn(after, setting), setting.firstStart) << setting.name;
}

// "Speak Calls" reads as on when missing, as settings from before it are; a first start
// writes the same, and a value written by hand is what the reader takes.
TEST_F(DefaultHomes, speakCallsIsOnMissingAndAtTheFirstStart) {
    CRegistry before;
    Open(before);
    EXPECT_EQ(SpeaksCalls(before), kSpeakCalls.firstStart);
    EXPECT_TRUE(kSpeakCalls.firstStart);

    CRegistry config;
    Open(config);
    ASSERT_TRUE(ApplyDefaults(config));
    CRegistry after;
    Open(after);
    EXPECT_STREQ(after.Entry(kSpeakCalls.name).Text(), "1");
    EXPECT_EQ(SpeaksCalls(after), kSpeakCalls.firstStart);
    after.Entry(kSpeakCalls.name).SetText("0");
    EXPECT_FALSE(SpeaksCalls(after));
}

} // namespace

#include "shell/config/SoundSettings.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

class SoundSettingsTest : public ::testing::Test {
protected:
    void Open(CRegistry& config) {
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_store};
};

// Files written before the gap took tenths hold a whole number of blows: each reads as that
// many blows, so the bells keep their old rhythm; new texts in tenths read to the tenth.
TEST_F(SoundSettingsTest, gapTextsOldAndNewReadAsBlowsInTenths) {
    const struct {
        const char* text;
        double blows;
    } cases[] = {
        {"0", 0},     {"1", 1},     {"2", 2},      {"7", 2},   {"-1", 0},       {"abc", 0},
        {"0.5", 0.5}, {"1.5", 1.5}, {"0.46", 0.5}, {"1.0", 1}, {"2.000000", 2},
    };
    for (const auto& c : cases) {
        CRegistry writer;
        Open(writer);
        writer.Entry("Handstroke Gap").SetText(c.text);
        CRegistry reader;
        Open(reader);
        EXPECT_DOUBLE_EQ(ReadSoundSettings(reader).handstrokeGap, c.blows) << c.text;
    }
    CRegistry empty;
    Open(empty);
    empty.Entry("Handstroke Gap").Delete();
    CRegistry reader;
    Open(reader);
    EXPECT_DOUBLE_EQ(ReadSoundSettings(reader).handstrokeGap, 1.0) << "missing";
}

TEST_F(SoundSettingsTest, writtenSettingsReadBackTheSame) {
    for (const double gap : {0.0, 0.1, 0.5, 1.0, 1.7, 2.0}) {
        CRegistry writer;
        Open(writer);
        WriteSoundSettings(writer, SoundSettings{true, 150, gap, 64});
        CRegistry reader;
        Open(reader);
        const SoundSettings read = ReadSoundSettings(reader);
        EXPECT_TRUE(read.on);
        EXPECT_EQ(read.pealMinutes, 150);
        EXPECT_DOUBLE_EQ(read.handstrokeGap, gap);
        EXPECT_EQ(read.volume, 64);
        // One decimal, with a point whatever the locale: "1.7", never "1,7" or "1.700000".
        const std::string text = reader.Entry("Handstroke Gap").Text();
        EXPECT_EQ(text.size(), 3u) << text;
        EXPECT_EQ(text[1], '.') << text;
    }
}

} // namespace

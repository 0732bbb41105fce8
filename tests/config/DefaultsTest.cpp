#include "shell/config/Defaults.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "shell/config/Speed.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::NamedValue;
using platform::RegistryValue;

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

class DefaultsTest : public ::testing::Test {
protected:
    void OpenConfig(CRegistry& registry) {
        registry.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    }
    // Names and texts of a key, in the order they were written.
    std::vector<std::pair<std::string, std::string>> TextsOf(const char* path) const {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const NamedValue& value : m_store->Values(path)) {
            std::string text(value.value.data.begin(), value.value.data.end());
            texts.emplace_back(value.name, text.substr(0, text.find('\0')));
        }
        return texts;
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_store};
};

using Texts = std::vector<std::pair<std::string, std::string>>;

const Texts kConfigDefaults = {
    {"Defaults", "1"},   {"Beep", "1"},        {"Method", "1"},        {"Show Treble", "1"},
    {"Show Tenor", "0"}, {"Show Info", "1"},   {"Show Controls", "1"}, {"Show Options", "0"},
    {"Speed", "20"},     {"Speak Calls", "1"},
};

const Texts kWavelengthDefaults = {
    {"Bottom", "460.000000"}, {"Top", "620.000000"},   {"Intensity", "1.230000"},
    {"Gamma", "2.200000"},    {"Red X", "0.670000"},   {"Red Y", "0.330000"},
    {"Green X", "0.210000"},  {"Green Y", "0.710000"}, {"Blue X", "0.150000"},
    {"Blue Y", "0.060000"},   {"White X", "0.312700"}, {"White Y", "0.329100"},
};

// The start-up order: toolbars' stores, the braid model's, then the frame's with its defaults.
TEST_F(DefaultsTest, firstStartWritesEveryDefaultInOrder) {
    CRegistry toolbar;
    OpenConfig(toolbar);
    EXPECT_EQ(ReadZoom(toolbar), 12);
    CRegistry braid;
    OpenConfig(braid);
    EXPECT_EQ(ReadZoom(braid), 12);
    CRegistry frame;
    OpenConfig(frame);
    EXPECT_TRUE(ApplyDefaults(frame));

    Texts expected = {{"Zoom", "12"}};
    expected.insert(expected.end(), kConfigDefaults.begin(), kConfigDefaults.end());
    EXPECT_EQ(TextsOf(kConfigKey), expected);
    EXPECT_EQ(TextsOf(kWavelengthKey), kWavelengthDefaults);
    // The braid model's snapshot predates "Beep": no beep until the next start.
    EXPECT_FALSE(braid.Entry("Beep").AsBool());
    EXPECT_TRUE(frame.Entry("Beep").AsBool());
}

// Values set before the first start (the colours, from Colour Adjustment, or a hand-written
// settings file) are kept; only the missing ones are filled in.
TEST_F(DefaultsTest, firstStartKeepsValuesSetBeforeIt) {
    m_store->Put(kWavelengthKey, "Bottom", RegistryValue::Text("470.000000"));
    m_store->Put(kWavelengthKey, "gamma", RegistryValue::Text("1.8")); // any letter case
    m_store->Put(kConfigKey, "Show Tenor", RegistryValue::Text("1"));
    CRegistry frame;
    OpenConfig(frame);
    EXPECT_TRUE(ApplyDefaults(frame));
    EXPECT_EQ(m_store->Get(kWavelengthKey, "Bottom"), RegistryValue::Text("470.000000"));
    EXPECT_EQ(m_store->Get(kWavelengthKey, "Gamma"), RegistryValue::Text("1.8"));
    EXPECT_EQ(m_store->Get(kWavelengthKey, "Top"), RegistryValue::Text("620.000000"));
    EXPECT_EQ(m_store->Count(kWavelengthKey), 12u);
    EXPECT_EQ(m_store->Get(kConfigKey, "Show Tenor"), RegistryValue::Text("1"));
    EXPECT_EQ(m_store->Get(kConfigKey, "Show Treble"), RegistryValue::Text("1"));
    EXPECT_EQ(m_store->Get(kConfigKey, "Defaults"), RegistryValue::Text("1"));
    // The next start writes nothing.
    m_store->Put(kConfigKey, "Beep", RegistryValue::Text("0"));
    CRegistry next;
    OpenConfig(next);
    EXPECT_FALSE(ApplyDefaults(next));
    EXPECT_EQ(m_store->Get(kConfigKey, "Beep"), RegistryValue::Text("0"));
}

struct DefaultsFlagCase {
    const char* label;      // how "Defaults" was left
    RegistryValue defaults; // its stored value
    bool rewritten;         // every default is written again
};

const DefaultsFlagCase kFlagCases[] = {
    {"text 1", RegistryValue::Text("1"), false},
    {"text 0", RegistryValue::Text("0"), true},
    {"text yes", RegistryValue::Text("yes"), true},
    {"number 1", RegistryValue::Number(1), false},
    {"number 0", RegistryValue::Number(0), true},
    {"bytes 1", RegistryValue::Binary({'1'}), false},
    {"text list", RegistryValue::TextList({"1"}), true},
};

class DefaultsFlag : public DefaultsTest, public ::testing::WithParamInterface<DefaultsFlagCase> {};

TEST_P(DefaultsFlag, decidesWhetherDefaultsAreWrittenAgain) {
    m_store->Put(kConfigKey, "Defaults", GetParam().defaults);
    m_store->Put(kConfigKey, "Beep", RegistryValue::Text("0"));
    m_store->Put(kWavelengthKey, "Top", RegistryValue::Text("700"));
    CRegistry frame;
    OpenConfig(frame);
    const bool rewritten = GetParam().rewritten;
    EXPECT_EQ(ApplyDefaults(frame), rewritten); // reported as a first start
    EXPECT_EQ(m_store->Get(kConfigKey, "Beep"), RegistryValue::Text(rewritten ? "1" : "0"));
    EXPECT_EQ(m_store->Get(kWavelengthKey, "Top"),
              RegistryValue::Text(rewritten ? "620.000000" : "700"));
    EXPECT_EQ(m_store->Count(kWavelengthKey), rewritten ? 12u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultsFlag, ::testing::ValuesIn(kFlagCases),
                         [](const auto& test) {
                             std::string name = test.param.label;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

struct ZoomCase {
    const char* label;                   // how "Zoom" is stored
    std::optional<RegistryValue> stored; // nothing: missing
    int zoom;                            // what the reader gets
    std::optional<RegistryValue> after;  // what the key then holds
};

const ZoomCase kZoomCases[] = {
    {"missing", std::nullopt, 12, RegistryValue::Text("12")},
    {"text 0 is Fit", RegistryValue::Text("0"), 0, RegistryValue::Text("0")},
    {"number 0 is Fit", RegistryValue::Number(0), 0, RegistryValue::Number(0)},
    {"nonsense", RegistryValue::Text("wide"), 12, RegistryValue::Text("12")},
    {"negative", RegistryValue::Text("-4"), 12, RegistryValue::Text("12")},
    {"text 5", RegistryValue::Text("5"), 5, RegistryValue::Text("5")},
    {"number 5", RegistryValue::Number(5), 5, RegistryValue::Number(5)},
    {"too wide", RegistryValue::Text("500"), 20, RegistryValue::Text("500")},
};

class ZoomReader : public DefaultsTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomReader, appliesTheDefaultOfTwelve) {
    if (GetParam().stored) {
        m_store->Put(kConfigKey, "Zoom", *GetParam().stored);
    }
    CRegistry toolbar;
    OpenConfig(toolbar);
    EXPECT_EQ(ReadZoom(toolbar), GetParam().zoom);
    EXPECT_EQ(m_store->Get(kConfigKey, "Zoom"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Values, ZoomReader, ::testing::ValuesIn(kZoomCases), [](const auto& test) {
    std::string name = test.param.label;
    for (char& c : name) {
        c = c == ' ' ? '_' : c;
    }
    return name;
});

// Settings files of every age keep working: before the pace had a default, 0 meant as fast as
// drawing allows, and the slider went up to 100.
TEST_F(DefaultsTest, speedReaderKeepsOldFilesAndAppliesTheDefault) {
    const struct {
        std::optional<RegistryValue> stored; // nothing: missing
        int speed;                           // what the reader gets
    } cases[] = {
        {std::nullopt, 20},
        {RegistryValue::Text("0"), 0},
        {RegistryValue::Text("40"), 40},
        {RegistryValue::Text("100"), 100},
        {RegistryValue::Number(7), 7},
        {RegistryValue::Text("5000"), 1000},
        {RegistryValue::Text("99999999999999"), 1000},
        {RegistryValue::Text("-3"), 20},
        {RegistryValue::Text("fast"), 0}, // unreadable text reads as 0, as every setting's does
    };
    for (const auto& c : cases) {
        if (c.stored)
            m_store->Put(kConfigKey, "Speed", *c.stored);
        CRegistry toolbar;
        OpenConfig(toolbar);
        EXPECT_EQ(ReadSpeed(toolbar), c.speed) << (c.stored ? toolbar.Entry("Speed").Text() : "");
    }
}

// Every pace from 1 to 1,000 a second lies on the slider within 2.5% of its value, each
// position shows the pace it stands for, and the slow end gets more of the length.
TEST(SpeedSlider, coversOneToAThousandOnALogarithmicScale) {
    EXPECT_EQ(SpeedAtPosition(0), 1);
    EXPECT_EQ(SpeedAtPosition(kSpeedSliderSteps), 1000);
    EXPECT_EQ(SpeedAtPosition(kUnlimitedSpeedPosition), 0);
    EXPECT_EQ(SpeedPosition(0), kUnlimitedSpeedPosition);
    for (int speed = 1; speed <= kMaxSpeed; ++speed) {
        const int shown = SpeedAtPosition(SpeedPosition(speed));
        EXPECT_NEAR(shown, speed, std::max(0.5, speed * 0.025)) << speed;
    }
    for (int position = 0; position <= kUnlimitedSpeedPosition; ++position) {
        const int speed = SpeedAtPosition(position); // written, then read at the next start
        EXPECT_EQ(SpeedAtPosition(SpeedPosition(speed)), speed) << position;
    }
    EXPECT_EQ(SpeedAtPosition(SpeedPosition(kDefaultSpeed)), kDefaultSpeed);
    EXPECT_GT(SpeedPosition(20), kSpeedSliderSteps / 3); // 1–20/s get over a third
    EXPECT_EQ(SpeedText(20).toStdString(), "20/s");
    EXPECT_EQ(SpeedText(0).toStdString(), "unlimited");
}

// "Treble Colour" entered by hand in three notations of pure red.
TEST_F(DefaultsTest, colourTextsInAnyBase) {
    for (const char* text : {"0x0000FF", "255", "0377"}) {
        m_store->Put(kConfigKey, "Treble Colour", RegistryValue::Text(text));
        CRegistry braid;
        OpenConfig(braid);
        EXPECT_EQ(braid.Entry("Treble Colour").AsUnsigned(), 255u) << text;
    }
    CRegistry braid;
    OpenConfig(braid);
    EXPECT_EQ(braid.Entry("Tenor Colour").AsUnsigned(), 0u); // missing: black
}

TEST_F(DefaultsTest, showInfoAsYesHidesTheToolbar) {
    m_store->Put(kConfigKey, "Show Info", RegistryValue::Text("yes"));
    CRegistry frame;
    OpenConfig(frame);
    EXPECT_FALSE(frame.Entry("Show Info").AsBool());
}

} // namespace

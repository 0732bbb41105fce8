// The colour tool's value model: its checks of doubtful values, its presets, and how it reads
// and writes the configuration store.
#include "tools/tintrax/core/ColourSettings.h"

#include "platform/registry/MemoryRegistry.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "shell/config/SettingText.h"
#include "tests/support/SmallDisk.h"
#include "tools/tintrax/core/Chromaticity.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using platform::RegistryValue;

// True when any warning belongs to `setting` and contains `part` as a substring; other warnings
// are ignored, so a case still passes when the settings draw more than one.
bool HasWarning(const std::vector<SettingWarning>& warnings, Setting setting,
                const std::string& part) {
    for (const SettingWarning& w : warnings)
        if (w.setting == setting && w.text.find(part) != std::string::npos)
            return true;
    return false;
}

// Each preset is laid over the defaults, changing only the colour space, and must raise no warning
// at all.
TEST(CheckSettings, DefaultsAndEveryPresetPassQuietly) {
    EXPECT_TRUE(CheckSettings(DefaultColourSettings()).empty());
    for (const ColourPreset& preset : ColourPresets()) {
        ColourSettings settings = DefaultColourSettings();
        settings.SetSpace(preset.space);
        EXPECT_TRUE(CheckSettings(settings).empty()) << preset.name;
    }
}

struct DoubtfulCase {
    const char* what;
    std::function<void(ColourSettings&)> change;
    Setting shownBeside; // where the warning belongs
    const char* says;    // part of its text
};

// GoogleTest prints a parameter through this overload, so a failing row is named by `what` rather
// than dumped as raw bytes.
void PrintTo(const DoubtfulCase& c, std::ostream* out) {
    *out << c.what;
}

class DoubtfulValues : public ::testing::TestWithParam<DoubtfulCase> {};

// Each doubtful value warns beside itself, and the bands are still made from it.
TEST_P(DoubtfulValues, WarnAndStillMakeBands) {
    ColourSettings settings = DefaultColourSettings();
    GetParam().change(settings);
    EXPECT_TRUE(HasWarning(CheckSettings(settings), GetParam().shownBeside, GetParam().says));
    // A doubtful value must not cost a band: with both highlights shown, 1, 8 and 50 bells still
    // get one band each.
    for (int bells : {1, 8, 50})
        EXPECT_EQ(PreviewBands(settings, bells, {true, true}).size(),
                  static_cast<std::size_t>(bells));
}

// Replaces only the three primaries, keeping the white point and the rest of the space, and stores
// the result through SetSpace.
void Primaries(ColourSettings& s, CColourPoint r, CColourPoint g, CColourPoint b) {
    CColourSpace space = s.Space();
    space.m_red = r;
    space.m_green = g;
    space.m_blue = b;
    s.SetSpace(space);
}

// Each change is applied to a copy of the defaults; the comma operator lets one expression
// statement set two values. "bottom equal to top" sets Bottom to 620, which is the default Top.
const DoubtfulCase kDoubtful[] = {
    {"bottom above top",
     [](ColourSettings& s) { s.Set(Setting::Bottom, 700), s.Set(Setting::Top, 500); },
     Setting::Bottom, "above Top"},
    {"bottom equal to top", [](ColourSettings& s) { s.Set(Setting::Bottom, 620); }, Setting::Bottom,
     "equals Top"},
    {"top past the visible", [](ColourSettings& s) { s.Set(Setting::Top, 900); }, Setting::Top,
     "outside 360–830 nm"},
    {"bottom no number",
     [](ColourSettings& s) { s.Set(Setting::Bottom, std::numeric_limits<double>::quiet_NaN()); },
     Setting::Bottom, "outside"},
    {"gamma 0", [](ColourSettings& s) { s.Set(Setting::Gamma, 0); }, Setting::Gamma, "BT.709"},
    {"negative gamma", [](ColourSettings& s) { s.Set(Setting::Gamma, -2.2); }, Setting::Gamma,
     "negative"},
    {"intensity 0", [](ColourSettings& s) { s.Set(Setting::Intensity, 0); }, Setting::Intensity,
     "black"},
    {"white with y 0", [](ColourSettings& s) { s.Set(Setting::WhiteY, 0); }, Setting::WhiteX,
     "White Y is 0"},
    {"primaries on one line",
     [](ColourSettings& s) {
         // All three points lie on y = x, the flat case of the Collinear table; the warning is
         // expected beside GreenX.
         Primaries(s, {0.2, 0.2}, {0.4, 0.4}, {0.6, 0.6});
     },
     Setting::GreenX, "one line"},
    {"two primaries the same",
     [](ColourSettings& s) {
         // Red and green coincide, which Collinear counts as flat; here the warning is expected
         // beside RedX.
         Primaries(s, {0.67, 0.33}, {0.67, 0.33}, {0.15, 0.06});
     },
     Setting::RedX, "one line"},
    {"all zero", [](ColourSettings& s) { s = ColourSettings(); }, Setting::RedX, "one line"},
    {"white outside the triangle",
     [](ColourSettings& s) { s.Set(Setting::WhiteX, 0.5), s.Set(Setting::WhiteY, 0.48); },
     Setting::WhiteX, "outside the primaries"},
    {"no chromaticity",
     [](ColourSettings& s) { s.Set(Setting::BlueX, 0.8), s.Set(Setting::BlueY, 0.5); },
     Setting::BlueX, "no chromaticity"},
};

// Runs WarnAndStillMakeBands once for each row of kDoubtful.
INSTANTIATE_TEST_SUITE_P(Table, DoubtfulValues, ::testing::ValuesIn(kDoubtful));

struct PresetRow {
    const char* name;
    double values[8]; // red, green, blue, white; x then y
};

TEST(ColourPresets, PublishedChromaticities) {
    const PresetRow expected[] = {
        {"Vantrel defaults", {0.67, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3291}},
        {"sRGB / BT.709", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290}},
        {"Display P3", {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290}},
        {"BT.2020", {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290}},
    };
    const std::vector<ColourPreset>& presets = ColourPresets();
    // The count is asserted first, so the loop cannot index past the expected table.
    ASSERT_EQ(presets.size(), std::size(expected));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_STREQ(presets[i].name, expected[i].name);
        ColourSettings settings;
        settings.SetSpace(presets[i].space);
        // Walks eight consecutive Setting values from RedX, so the enum must keep red, green, blue
        // and white, x then y, in that order; values are compared exactly, not within a tolerance.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(settings.Get(static_cast<Setting>(static_cast<int>(Setting::RedX) + k)),
                      expected[i].values[k])
                << presets[i].name << " value " << k;
    }
    // The first preset is the defaults' colour space.
    ColourSettings defaults = DefaultColourSettings();
    ColourSettings fromPreset = defaults;
    // Laying the first preset over the defaults must change nothing, so the defaults' colour space
    // equals that preset exactly.
    fromPreset.SetSpace(presets.front().space);
    EXPECT_EQ(fromPreset, defaults);
}

// The store behind the registry operations, in memory, for values a settings file cannot hold.
class ColourStoreTest : public ::testing::Test {
protected:
    void Put(const char* key, const char* name, const RegistryValue& value) {
        m_store->Put(key, name, value);
    }
    std::optional<RegistryValue> Get(const char* key, const char* name) const {
        return m_store->Get(key, name);
    }

    // Shared because both the test and the backend hold it; m_use is declared after it, so m_use
    // is built from a ready store and destroyed first.
    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistryBackend m_use{m_store};
};

TEST_F(ColourStoreTest, ReadsAsTheBraidReads) {
    // Text values are parsed: "450.500000" reads as 450.5, and White Y's "nonsense" further down
    // reads as 0.
    Put(kWavelengthKey, "Bottom", RegistryValue::Text("450.500000"));
    Put(kWavelengthKey, "top", RegistryValue::Text("600")); // names without regard to case
    // A number entry is accepted as well as text.
    Put(kWavelengthKey, "Gamma", RegistryValue::Number(2));
    Put(kWavelengthKey, "White Y", RegistryValue::Text("nonsense"));
    // Colours take C-style prefixes: "0x0000FF" in hex and "0377" in octal both read as 255.
    Put(kConfigKey, "Treble Colour", RegistryValue::Text("0x0000FF"));
    Put(kConfigKey, "Tenor Colour", RegistryValue::Text("0377"));

    const ColourSettings read = ReadColourSettings();
    EXPECT_EQ(read.Get(Setting::Bottom), 450.5);
    EXPECT_EQ(read.Get(Setting::Top), 600.0);
    EXPECT_EQ(read.Get(Setting::Gamma), 2.0);
    EXPECT_EQ(read.Get(Setting::WhiteY), 0.0);
    EXPECT_EQ(read.Get(Setting::Intensity), 1.23); // missing: the default a first start writes
    EXPECT_EQ(read.Colour(Highlight::Treble), 255u);
    EXPECT_EQ(read.Colour(Highlight::Tenor), 255u);
}

TEST_F(ColourStoreTest, WritesOnlyWhatChangedAsTheProgramWritesIt) {
    // Stored in forms the program would not write, to show that they survive an edit of other
    // values.
    Put(kWavelengthKey, "Top", RegistryValue::Text("620")); // as typed by hand
    Put(kWavelengthKey, "Gamma", RegistryValue::Number(2));
    const ColourSettings stored = ReadColourSettings();

    ColourSettings edited = stored;
    edited.Set(Setting::Bottom, 450);
    edited.Set(Setting::WhiteX, 0.3);
    edited.Set(Setting::Intensity, stored.Get(Setting::Intensity) + 1e-9); // below "%f"
    edited.SetColour(Highlight::Tenor, 0x00123456);
    // Bottom, White X and Tenor Colour are written; the Intensity change is lost in six-decimal
    // formatting, so the count is three, not four.
    EXPECT_EQ(WriteChangedSettings(edited, stored).values, 3);

    // Decimals are written as "%f" text with six places.
    EXPECT_EQ(Get(kWavelengthKey, "Bottom"), RegistryValue::Text("450.000000"));
    EXPECT_EQ(Get(kWavelengthKey, "White X"), RegistryValue::Text("0.300000"));
    // Colours are written as decimal text: 0x00123456 is 1193046.
    EXPECT_EQ(Get(kConfigKey, "Tenor Colour"), RegistryValue::Text("1193046"));
    // Untouched values keep their own form; unchanged ones are not written at all.
    EXPECT_EQ(Get(kWavelengthKey, "Top"), RegistryValue::Text("620"));
    EXPECT_EQ(Get(kWavelengthKey, "Gamma"), RegistryValue::Number(2));
    EXPECT_FALSE(Get(kWavelengthKey, "Intensity"));
    EXPECT_FALSE(Get(kConfigKey, "Treble Colour"));

    // What was written reads back as it was edited.
    const ColourSettings reread = ReadColourSettings();
    EXPECT_EQ(reread.Get(Setting::Bottom), 450.0);
    EXPECT_EQ(reread.Colour(Highlight::Tenor), 0x00123456u);
    // Comparing the reread settings with themselves writes nothing.
    EXPECT_EQ(WriteChangedSettings(reread, reread).values, 0);
}

TEST_F(ColourStoreTest, ReadOnlyStoreWritesNothingAndDoesNotFail) {
    // Every write to the memory store fails from here on.
    m_store->m_bFailWrites = true;
    ColourSettings edited = DefaultColourSettings();
    edited.Set(Setting::Bottom, 470);
    // Measured against all-zero settings, so the call is asked to store several values; its result
    // is not checked, only that nothing lands and no exception escapes.
    WriteChangedSettings(edited, ColourSettings());
    EXPECT_EQ(m_store->Count(kWavelengthKey), 0u);
    // With nothing written, reading falls back to the defaults.
    EXPECT_EQ(ReadColourSettings(), DefaultColourSettings());
}

// Before Vantrel's first start nothing is stored: the tool shows the defaults the first start
// will write, and a value set then is kept by that first start rather than written over.
TEST_F(ColourStoreTest, BeforeTheFirstStartDefaultsShowAndWhatIsSetIsKept) {
    const ColourSettings fresh = ReadColourSettings();
    EXPECT_EQ(fresh, DefaultColourSettings());
    EXPECT_EQ(fresh.Get(Setting::Bottom), 460.0);
    EXPECT_EQ(fresh.Get(Setting::WhiteY), 0.3291);
    for (const WavelengthDefault& value : WavelengthDefaults()) // one table for both
        EXPECT_NE(value.value, 0.0) << value.name;

    ColourSettings edited = fresh;
    edited.Set(Setting::Bottom, 470);
    // Only Bottom differs, so exactly one value is written before the first start.
    EXPECT_EQ(WriteChangedSettings(edited, fresh).values, 1);

    CRegistry config; // as the main window opens it on its first start
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey,
                platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
    // Bottom keeps the 470 set earlier while Top gets its default of 620, and the wavelength key
    // then holds twelve values.
    EXPECT_TRUE(ApplyDefaults(config));
    EXPECT_EQ(Get(kWavelengthKey, "Bottom"), RegistryValue::Text("470.000000"));
    EXPECT_EQ(Get(kWavelengthKey, "Top"), RegistryValue::Text("620.000000"));
    EXPECT_EQ(m_store->Count(kWavelengthKey), 12u);
    // Reading back now gives the edited settings, not the defaults.
    EXPECT_EQ(ReadColourSettings(), edited);
}

TEST_F(ColourStoreTest, HighlightsShownFollowTheConfig) {
    // With nothing stored, the treble is not shown.
    EXPECT_FALSE(ReadHighlightsShown().treble);
    // Flags are read from the text "1" and from the number 0 alike.
    Put(kConfigKey, "Show Treble", RegistryValue::Text("1"));
    Put(kConfigKey, "Show Tenor", RegistryValue::Number(0));
    const HighlightsShown shown = ReadHighlightsShown();
    EXPECT_TRUE(shown.treble);
    EXPECT_FALSE(shown.tenor);
}

// The real settings file in a folder that cannot take it: nothing is written, and the reason
// says why, rather than a count of values that never arrived.
class ColourSettingsFolderTest : public ::testing::Test {
protected:
    // The settings' folder is `folder` until the test ends.
    static void UseConfigFolder(const std::string& folder) {
        // Test mode keeps the standard locations apart from the user's own; the path is set for
        // both the native and the INI format, so whichever one the store uses lands in `folder`.
        QStandardPaths::setTestModeEnabled(true);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(folder));
    }
    // Points the store back at the test-mode location, so later tests never look into the disk's
    // folder after it is gone.
    void TearDown() override {
        UseConfigFolder(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString());
    }

    // Held for every test, so reads and writes go to the settings file itself, which the disk can
    // refuse.
    platform::ScopedRegistryBackend m_real{nullptr}; // the real store
};

TEST_F(ColourSettingsFolderTest, readOnlyFolderWritesNothingAndSaysWhy) {
    // The byte size is not used for a read-only disk; the lambda writes the settings file while
    // the folder is still writable, before the remount.
    SmallDisk disk(SmallDisk::ReadOnly, 0, [](const std::string& folder) {
        QDir().mkpath(QString::fromStdString(folder) + "/Qerano");
        QFile file(QString::fromStdString(folder) + "/Qerano/Vantrel.conf");
        if (file.open(QIODevice::WriteOnly))
            file.write("[Wavelength]\nBottom=455.000000\n");
    });
    // Without root there is no mount, and the test is skipped with the reason rather than passing
    // untried.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    UseConfigFolder(disk.Path());
    const ColourSettings stored = ReadColourSettings();
    // Reading still works from the read-only folder.
    EXPECT_EQ(stored.Get(Setting::Bottom), 455.0);
    ColourSettings edited = stored;
    edited.Set(Setting::Bottom, 470);
    const SettingsWritten result = WriteChangedSettings(edited, stored);
    EXPECT_EQ(result.values, 0);
    // The result carries the reason, and `values` stays 0 because nothing reached the file.
    EXPECT_EQ(result.error, "the settings folder is read-only");
    // The failure was this write's: it is not told again.
    EXPECT_EQ(platform::TakeSettingsWriteError(), "");
}

TEST_F(ColourSettingsFolderTest, fullDiskWritesNothingAndSaysWhy) {
    SmallDisk disk(SmallDisk::Full, 16 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const QString file = QString::fromStdString(disk.Path()) + "/Qerano/Vantrel.conf";
    QDir().mkpath(QString::fromStdString(disk.Path()) + "/Qerano");
    {
        // Scoped so the file is closed and its bytes written out before the disk is filled.
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Wavelength]\nBottom=455.000000\n");
    }
    // Filled only after the settings file is written, so the file exists with its content but
    // there is no room left for a rewrite.
    disk.Fill();
    UseConfigFolder(disk.Path());
    ColourSettings edited = ReadColourSettings();
    const ColourSettings stored = edited;
    edited.Set(Setting::Bottom, 470);
    const SettingsWritten result = WriteChangedSettings(edited, stored);
    EXPECT_EQ(result.values, 0);
    // The reason names the full disk rather than a generic failure.
    EXPECT_EQ(result.error, "the disk holding the settings is full");
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The whole file is compared, so a partial or truncated rewrite would also fail the test.
    EXPECT_EQ(settings.readAll(), QByteArray("[Wavelength]\nBottom=455.000000\n")); // kept
}

} // namespace

// The configuration store on the real per-user settings file, in a temporary directory.
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_config.IsValid()); }

    static void Open(CRegistry& registry, const char* path = kConfigKey) {
        registry.Open(platform::HKEY_CURRENT_USER, path, kReadWrite);
    }
    bool FileHas(const std::string& text) const {
        return m_config.ReadFile().find(text) != std::string::npos;
    }

    TempConfigDir m_config;
};

TEST_F(SettingsStoreTest, firstStartWritesTheDefaultsToTheFile) {
    {
        CRegistry frame;
        EXPECT_TRUE(frame.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite));
        EXPECT_EQ(frame.Count(), 0u);
        EXPECT_EQ(ReadZoom(frame), 12);
        ApplyDefaults(frame);
    }
    EXPECT_TRUE(FileHas("[Config]"));
    EXPECT_TRUE(FileHas("[Wavelength]"));
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.CountExisting(), 11u);
    EXPECT_STREQ(config.Entry("Zoom").Text(), "12");
    EXPECT_EQ(config.Entry("Show Treble").Type(), 1); // written as text, read back as text
    CRegistry wavelength;
    Open(wavelength, kWavelengthKey);
    EXPECT_EQ(wavelength.CountExisting(), 12u);
    EXPECT_STREQ(wavelength.Entry("White X").Text(), "0.312700");
    EXPECT_DOUBLE_EQ(wavelength.Entry("Bottom").AsDouble(), 460.0);
}

TEST_F(SettingsStoreTest, eachWriteReachesTheFileAtOnce) {
    CRegistry config;
    Open(config);
    config.Entry("Show Tenor").SetText("1");
    EXPECT_TRUE(FileHas("Show%20Tenor=1"));
    config.Entry("Show Tenor").Delete();
    EXPECT_FALSE(FileHas("Tenor"));
    EXPECT_EQ(config.Entry("Show Tenor").AsInt(), 1); // the snapshot keeps the old value
}

// A batch holds writes to both keys back, and they reach the file together when it ends,
// also from stores closed before it ends.
TEST_F(SettingsStoreTest, batchWritesEverythingOnceAtItsEnd) {
    m_config.WriteFile("[Config]\nZoom=7\n");
    const std::string before = m_config.ReadFile();
    {
        platform::ScopedSettingsBatch batch;
        CRegistry wavelength;
        Open(wavelength, kWavelengthKey);
        {
            CRegistry config;
            Open(config);
            config.Entry("Treble Colour").SetText("255");
            config.Entry("Zoom").Delete();
        }
        {
            platform::ScopedSettingsBatch inner; // nested: only the outer one writes
            wavelength.Entry("Bottom").SetText("450.000000");
        }
        EXPECT_EQ(m_config.ReadFile(), before);
        CRegistry reader; // this process already reads what is held back
        Open(reader);
        EXPECT_EQ(reader.Entry("Treble Colour").AsUnsigned(), 255u);
        EXPECT_FALSE(reader.Entry("Zoom").Exists());
    }
    EXPECT_TRUE(FileHas("Treble%20Colour=255"));
    EXPECT_TRUE(FileHas("Bottom=450.000000"));
    EXPECT_FALSE(FileHas("Zoom"));
    // Without a batch, writes reach the file at once again.
    CRegistry config;
    Open(config);
    config.Entry("Zoom").SetText("9");
    EXPECT_TRUE(FileHas("Zoom=9"));
}

// The file is replaced by a new one, never rewritten in place: a crash leaves old or new.
TEST_F(SettingsStoreTest, writesReplaceTheFileWhole) {
    CRegistry config;
    Open(config);
    config.Entry("Zoom").SetText("5");
    struct stat before {};
    ASSERT_EQ(stat(m_config.FilePath().toLocal8Bit().constData(), &before), 0);
    config.Entry("Zoom").SetText("6");
    struct stat after {};
    ASSERT_EQ(stat(m_config.FilePath().toLocal8Bit().constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_TRUE(FileHas("Zoom=6"));
}

TEST_F(SettingsStoreTest, handEditedValuesKeepTheirTypes) {
    m_config.WriteFile("[Config]\n"
                       "Zoom=5\n"
                       "Treble%20Colour=0x0000FF\n"
                       "Tenor Colour=0377\n"
                       "Bytes=@ByteArray(12)\n"
                       "List=a, b\n"
                       "Number=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                       "Quoted=\"a, b\"\n");
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.Entry("Zoom").Type(), 1);
    EXPECT_EQ(config.Entry("Zoom").AsInt(), 5);
    EXPECT_EQ(config.Entry("Treble Colour").AsUnsigned(), 255u);
    EXPECT_EQ(config.Entry("Tenor Colour").AsUnsigned(), 255u);
    EXPECT_EQ(config.Entry("Bytes").Type(), 3);
    EXPECT_EQ(config.Entry("Bytes").AsInt(), 12);
    EXPECT_EQ(config.Entry("List").Type(), 7);
    EXPECT_STREQ(config.Entry("List").Text(), "a");
    EXPECT_EQ(config.Entry("Number").Type(), 4);
    EXPECT_EQ(config.Entry("Number").AsInt(), 5);
    EXPECT_EQ(config.Entry("Quoted").Type(), 1);
    EXPECT_STREQ(config.Entry("Quoted").Text(), "a, b");
}

TEST_F(SettingsStoreTest, textWithCommasStaysText) {
    {
        CRegistry methods;
        Open(methods, kMethodsKey);
        methods.Entry("1").SetText("/home/ringer/Bob, Plain.zelq");
    }
    CRegistry methods;
    Open(methods, kMethodsKey);
    EXPECT_EQ(methods.Entry("1").Type(), 1);
    EXPECT_STREQ(methods.Entry("1").Text(), "/home/ringer/Bob, Plain.zelq");
}

TEST_F(SettingsStoreTest, namesDifferingInCaseAreOneValue) {
    m_config.WriteFile("[Config]\nzoom=7\n");
    {
        CRegistry config;
        Open(config);
        EXPECT_EQ(config.Entry("Zoom").AsInt(), 7);
        config.Entry("ZOOM").SetText("9");
    }
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.CountExisting(), 1u);
    EXPECT_EQ(config.Entry("Zoom").AsInt(), 9);
    EXPECT_TRUE(config.Entry("zoom").Delete());
    EXPECT_FALSE(FileHas("oom"));
}

TEST_F(SettingsStoreTest, defaultValueCanBeWrittenAndDeleted) {
    CRegistry methods;
    Open(methods, kMethodsKey);
    methods.Entry("").SetText("stale");
    methods.Entry("2").SetText("/b.zelq");
    CRegistry again;
    Open(again, kMethodsKey);
    EXPECT_STREQ(again.Entry("").Text(), "stale");
    EXPECT_TRUE(again.Entry("").Delete());
    CRegistry last;
    Open(last, kMethodsKey);
    EXPECT_EQ(last.CountExisting(), 1u);
    EXPECT_STREQ(last.Entry("2").Text(), "/b.zelq");
}

TEST_F(SettingsStoreTest, oversizedValuesCountAsMissing) {
    m_config.WriteFile("[Config]\n" + std::string(300, 'n') + "=1\nBig=" + std::string(3000, 'x') +
                       "\nZoom=4\n");
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.CountExisting(), 1u);
    EXPECT_EQ(config.Entry("Zoom").AsInt(), 4);
    EXPECT_FALSE(config.Entry("Big").Exists());
}

TEST_F(SettingsStoreTest, keysOutsideTheProgramsOwnCannotBeOpened) {
    CRegistry other;
    EXPECT_FALSE(other.Open(platform::HKEY_CURRENT_USER, "Software\\Other\\Config", kReadWrite));
    EXPECT_FALSE(other.Open(platform::HKEY_CURRENT_USER, "Software\\Qerano\\VantrelX", kReadWrite));
    other.Entry("Zoom").SetText("3"); // only the snapshot changes
    EXPECT_TRUE(m_config.ReadFile().empty());
}

// A file QSettings cannot parse is never written: the user's values survive.
// A file Qt cannot read is never written over: it is kept beside, as it was, and the settings
// begin again from their defaults in a new file.
TEST_F(SettingsStoreTest, corruptFileIsKeptBesideAndTheDefaultsBegin) {
    const std::string corrupt = "[Config\nZoom=5\n[Wavelength]\nTop=700\n";
    m_config.WriteFile(corrupt);
    CRegistry config;
    Open(config);
    ReadZoom(config);
    ApplyDefaults(config);
    config.Entry("Zoom").Delete();
    QFile kept(m_config.FilePath() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), corrupt);
    EXPECT_TRUE(FileHas("Defaults=1"));
    // The new file is read as any other.
    CRegistry again;
    Open(again);
    again.Entry("Zoom").SetText("3");
    EXPECT_TRUE(FileHas("Zoom=3"));
}

TEST_F(SettingsStoreTest, repairedFileIsWrittenAgain) {
    m_config.WriteFile("[Config\nZoom=5\n");
    {
        CRegistry config;
        Open(config);
        config.Entry("Zoom").SetText("3");
    }
    // Of another length than the file just written: Qt knows a file it has read by its size
    // and time, and both can be the same within a millisecond.
    m_config.WriteFile("[Config]\nZoom=15\n");
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.Entry("Zoom").AsInt(), 15);
    config.Entry("Zoom").SetText("3");
    EXPECT_TRUE(FileHas("Zoom=3"));
}

TEST_F(SettingsStoreTest, directoryInPlaceOfTheFileReadsAsMissing) {
    ASSERT_TRUE(QDir().mkpath(m_config.FilePath()));
    CRegistry config;
    Open(config);
    EXPECT_EQ(ReadZoom(config), 12);
    ApplyDefaults(config);
    EXPECT_EQ(config.Entry("Beep").AsInt(), 1); // the snapshot has it for this run
    EXPECT_TRUE(QFileInfo(m_config.FilePath()).isDir());
    CRegistry again; // the run's own settings hold between keys
    Open(again);
    EXPECT_EQ(again.Entry("Beep").AsInt(), 1);
}

// A plain file where the settings folder should be: nothing can be read or written, and the
// file is left as it was.
TEST_F(SettingsStoreTest, fileInPlaceOfTheFolderReadsAsMissing) {
    QFile blocker(m_config.Path() + "/Qerano");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    CRegistry config;
    Open(config);
    EXPECT_EQ(ReadZoom(config), 12);
    ApplyDefaults(config);
    EXPECT_EQ(config.Entry("Beep").AsInt(), 1); // the snapshot has it for this run
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "not a folder");
}

// Reading a FIFO would wait for a writer for ever; the program must still start.
TEST_F(SettingsStoreTest, fifoInPlaceOfTheFileReadsAsMissing) {
    ASSERT_TRUE(QDir().mkpath(m_config.Path() + "/Qerano"));
    ASSERT_EQ(mkfifo(m_config.FilePath().toLocal8Bit().constData(), 0600), 0);
    CRegistry config;
    Open(config);
    EXPECT_EQ(ReadZoom(config), 12);
    ApplyDefaults(config);
    EXPECT_EQ(config.CountExisting(), 11u); // all in the snapshot, none in the store
    EXPECT_FALSE(QFileInfo(m_config.FilePath()).isFile());
}

TEST_F(SettingsStoreTest, unreadableFileReadsAsMissingAndIsKept) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the super-user";
    }
    m_config.WriteFile("[Config]\nZoom=5\n");
    ASSERT_TRUE(QFile::setPermissions(m_config.FilePath(), QFileDevice::Permissions()));
    CRegistry config;
    Open(config);
    EXPECT_EQ(config.Entry("Zoom").AsInt(), 0);
    config.Entry("Zoom").SetText("3");
    QFile::setPermissions(m_config.FilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(m_config.ReadFile(), "[Config]\nZoom=5\n");
}

TEST_F(SettingsStoreTest, binaryGarbageNeverCrashes) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    }
    m_config.WriteFile(garbage);
    CRegistry config;
    Open(config);
    const int zoom = ReadZoom(config);
    EXPECT_GE(zoom, 1);
    EXPECT_LE(zoom, 20);
    ApplyDefaults(config);
    EXPECT_NE(config.Entry("Defaults").AsInt(), 0); // written, or found set: never asked again
    for (std::size_t i = 0; i < config.Count(); ++i) {
        config.At(i).AsDouble();
        EXPECT_LT(std::strlen(config.At(i).Text()), CRegEntry::kTextBufferSize);
    }
    // What was written reads back at the next start.
    CRegistry again;
    Open(again);
    EXPECT_EQ(again.Entry("Defaults").AsInt(), config.Entry("Defaults").AsInt());
    EXPECT_EQ(ReadZoom(again), zoom);
}

} // namespace

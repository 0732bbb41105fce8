// Settings that cannot be read or saved: the store says so once, in words naming the file or
// folder, goes on with what its keys hold, and never blocks.
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// Settings read from `folder` (the configuration directory) from now on.
void UseConfigFolder(const std::string& folder) {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(folder));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A regular file's bytes, or "" for anything else, read without blocking.
std::string Contents(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Case {
    const char* name;                              // for the failure message
    void (*make)(const std::string& configFolder); // the fault, in a fresh folder
    bool readOnly;                                 // the folder is then mounted read-only
    const char* says;                              // words the problem must hold
    const char* names;                             // the path it must name, below the folder
    bool backedUp = false; // the file is kept beside as NAME.unreadable, and a new one begun
};

const Case kCases[] = {
    {"a read-only folder",
     [](const std::string& folder) {
         ::mkdir((folder + "/Qerano").c_str(), 0700);
         WriteText(folder + "/Qerano/Vantrel.conf", "[Config]\nZoom=5\n");
     },
     true, "cannot be saved", ""},
    {"a folder in the file's place",
     [](const std::string& folder) {
         QDir().mkpath(QString::fromStdString(folder + "/Qerano/Vantrel.conf"));
     },
     false, "is a folder", "/Qerano/Vantrel.conf"},
    {"a FIFO in the file's place",
     [](const std::string& folder) {
         ::mkdir((folder + "/Qerano").c_str(), 0700);
         ::mkfifo((folder + "/Qerano/Vantrel.conf").c_str(), 0600);
     },
     false, "is not a regular file", "/Qerano/Vantrel.conf"},
    {"a file in the folder's place",
     [](const std::string& folder) { WriteText(folder + "/Qerano", "not a folder"); }, false,
     "is a file, not a folder", "/Qerano"},
    {"binary garbage",
     [](const std::string& folder) {
         ::mkdir((folder + "/Qerano").c_str(), 0700);
         std::string garbage;
         for (int i = 0; i < 4096; ++i)
             garbage += static_cast<char>((i * 7919 + 13) % 256);
         WriteText(folder + "/Qerano/Vantrel.conf", garbage);
     },
     false, "could not be read: it is kept as", "/Qerano/Vantrel.conf.unreadable", true},
    // Text Qt reads no setting from: once said to fail to save though it saved whole.
    {"garbage text",
     [](const std::string& folder) {
         ::mkdir((folder + "/Qerano").c_str(), 0700);
         WriteText(folder + "/Qerano/Vantrel.conf", "garbage text here\n");
     },
     false, "could not be read: it is kept as", "/Qerano/Vantrel.conf.unreadable", true},
};

TEST(SettingsProblem, eachFaultIsNamedOnceAndTheStoreGoesOn) {
    for (const Case& fault : kCases) {
        SCOPED_TRACE(fault.name);
        TempConfigDir config; // the real store; its folder is replaced below
        ASSERT_TRUE(config.IsValid());
        std::unique_ptr<SmallDisk> disk;
        std::string folder = config.Path().toStdString() + "/case";
        if (fault.readOnly) {
            disk = std::make_unique<SmallDisk>(SmallDisk::ReadOnly, 0, fault.make);
            if (!disk->Mounted())
                GTEST_SKIP() << disk->Why();
            folder = disk->Path();
        } else {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            fault.make(folder);
        }
        UseConfigFolder(folder);
        platform::ForgetSettingsProblem();
        const std::string before = Contents(folder + "/Qerano/Vantrel.conf");
        CRegistry store;
        store.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
        store.Entry("Zoom").SetText("3");
        EXPECT_EQ(store.Entry("Zoom").AsInt(), 3); // the run goes on with what it set
        const std::string problem = platform::SettingsProblem();
        EXPECT_NE(problem.find(fault.says), std::string::npos) << problem;
        EXPECT_NE(problem.find(folder + fault.names), std::string::npos) << problem;
        // Said once: later faults do not replace the first.
        store.Entry("Zoom").SetText("4");
        EXPECT_EQ(platform::SettingsProblem(), problem);
        // A file that cannot be used at all leaves the run on settings that hold between keys,
        // so the method list and every setting work; what was in its place stays as it was,
        // there or, unreadable, kept beside it.
        if (!fault.readOnly) {
            CRegistry again;
            again.Open(platform::HKEY_CURRENT_USER, kConfigKey, platform::KEY_QUERY_VALUE);
            EXPECT_EQ(again.Entry("Zoom").AsInt(), 4);
        }
        if (fault.backedUp) {
            EXPECT_EQ(problem.find("cannot be saved"), std::string::npos) << problem;
            EXPECT_EQ(Contents(folder + "/Qerano/Vantrel.conf.unreadable"), before);
            EXPECT_NE(Contents(folder + "/Qerano/Vantrel.conf").find("Zoom=4"), std::string::npos);
        } else {
            EXPECT_EQ(Contents(folder + "/Qerano/Vantrel.conf"), before);
        }
    }
}

TEST(SettingsProblem, aGoodFileSaysNothing) {
    TempConfigDir config;
    ASSERT_TRUE(config.IsValid());
    config.WriteFile("[Config]\nZoom=5\n");
    platform::ForgetSettingsProblem();
    CRegistry store;
    store.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    EXPECT_EQ(store.Entry("Zoom").AsInt(), 5);
    store.Entry("Zoom").SetText("3");
    EXPECT_EQ(platform::SettingsProblem(), "");
    EXPECT_NE(config.ReadFile().find("Zoom=3"), std::string::npos);
}

} // namespace

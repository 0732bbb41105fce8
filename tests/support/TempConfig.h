#pragma once

// Points the real configuration store (QSettings, native format, per user) at a fresh
// temporary directory for the lifetime of a TempConfigDir, so a test never reads or changes
// the user's own settings, and installs the real store as the registry backend.
//
//   TEST(Braid, RebuildReadsZoom) {
//       TempConfigDir config;                        // empty store from here on
//       config.WriteFile("[Config]\nZoom=5\n");      // settings as a user would edit them
//       CRegistry store;
//       store.Open(platform::HKEY_CURRENT_USER, kConfigKey,
//                  platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE);
//       ...
//       EXPECT_NE(config.ReadFile().find("Zoom=5"), std::string::npos);
//   }
//
// Use one at a time (a fixture member or a local at the top of the test). CRegistry objects
// should not outlive it. Link shell_config (or platform_registry), add ${PROJECT_SOURCE_DIR}/tests
// to the include path and include "support/TempConfig.h".

#include "platform/registry/RegistryBackend.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

class TempConfigDir {
public:
    TempConfigDir() : m_backend(nullptr) {
        QStandardPaths::setTestModeEnabled(true);
        SetPaths(m_dir.path());
    }

    ~TempConfigDir() {
        // Later stores land in the test-mode location, never in the user's own settings.
        SetPaths(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    bool IsValid() const { return m_dir.isValid(); } // the directory could be made
    QString Path() const { return m_dir.path(); }    // the configuration directory
    QString FilePath() const { return m_dir.path() + "/Qerano/Vantrel.conf"; } // the store's file

    // Replaces the store's file with `text` (bytes as given).
    void WriteFile(const std::string& text) const {
        QDir().mkpath(m_dir.path() + "/Qerano");
        QFile file(FilePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
    }

    // The store's file as bytes; empty when there is none.
    std::string ReadFile() const {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    static void SetPaths(const QString& path) {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, path);
            QSettings::setPath(format, QSettings::SystemScope, path + "/system");
        }
    }

    QTemporaryDir m_dir;                       // removed with everything in it
    platform::ScopedRegistryBackend m_backend; // the real store while the directory is in use
};

#pragma once

// A folder that fails as a real disk does: a tiny tmpfs that fills up, or a read-only bind
// mount. Mounting needs root (CI runs as root); elsewhere `Mounted()` is false and `Why()`
// says why, so a test can skip with that message rather than pass without trying.
//
//   SmallDisk disk(SmallDisk::Full, 16 * 1024);
//   if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
//   ... write into disk.Path() ...
//
// Header-only and free of Qt and GoogleTest, so any test program can include
// "tests/support/SmallDisk.h".

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    enum Kind { Full, ReadOnly };

    // Full: an empty tmpfs of `bytes` bytes. ReadOnly: an empty folder, mounted read-only
    // after `prepare` (if given) has put files in it.
    explicit SmallDisk(Kind kind, std::size_t bytes = 16 * 1024,
                       void (*prepare)(const std::string& folder) = nullptr) {
        char pattern[] = "/tmp/vantrel-disk-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            m_why = std::string("no temporary folder: ") + std::strerror(errno);
            return;
        }
        m_path = pattern;
        if (kind == Full) {
            const std::string options = "size=" + std::to_string(bytes);
            Mount("tmpfs", m_path, "tmpfs", 0, options.c_str());
            return;
        }
        if (prepare != nullptr)
            prepare(m_path);
        if (Mount(m_path, m_path, nullptr, MS_BIND, nullptr) &&
            ::mount(nullptr, m_path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0) {
            m_why = std::string("cannot remount read-only: ") + std::strerror(errno);
        }
    }

    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty()) {
            const std::string command = "rm -rf '" + m_path + "'";
            [[maybe_unused]] const int status = std::system(command.c_str());
        }
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted && m_why.empty(); }
    const std::string& Why() const { return m_why; }
    const std::string& Path() const { return m_path; }

    // Fills what is left of a Full disk, so the next write fails.
    void Fill() const {
        const std::string command =
            "dd if=/dev/zero of='" + m_path + "/filler' bs=1k >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }

private:
    bool Mount(const std::string& source, const std::string& target, const char* type,
               unsigned long flags, const char* options) {
        if (::geteuid() != 0) {
            m_why = "mounting a small disk needs root";
            return false;
        }
        if (::mount(source.c_str(), target.c_str(), type, flags, options) != 0) {
            m_why = std::string("cannot mount a small disk: ") + std::strerror(errno);
            return false;
        }
        m_mounted = true;
        return true;
    }

    std::string m_path;
    std::string m_why;
    bool m_mounted = false;
};

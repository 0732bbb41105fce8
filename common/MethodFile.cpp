#include "common/MethodFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd; // -1 when the open failed
};

} // namespace

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    struct stat status {};
    // Look before opening: opening a FIFO or a device can wait or have side effects.
    // A zero byte would cut the path short and name another file.
    if (path.empty() || path.find('\0') != std::string::npos ||
        ::stat(path.c_str(), &status) != 0 || !IsRegularFile(status)) {
        return false;
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // The path may have been replaced since it was looked at.
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !IsRegularFile(status)) {
        return false;
    }
    bytes.resize(maxBytes);
    std::size_t total = 0;
    while (total < maxBytes) {
        ssize_t count = ::read(file.Get(), bytes.data() + total, maxBytes - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            bytes.clear();
            return false;
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(count);
    }
    bytes.resize(total);
    return true;
}

#include "common/MethodFile.h"

#include "common/SafeFiles.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::string error;
    const int fd = files::OpenForReading(path, error);
    if (fd < 0) {
        return false;
    }
    const FileDescriptor file(fd);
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

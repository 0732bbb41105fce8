#include "common/MethodFile.h"

#include "common/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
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
    // Room for the file's own size and a byte more (so the end is seen in one read), not for
    // the cap: a small file is read without filling a large buffer first.
    struct stat info {};
    const std::size_t size = ::fstat(file.Get(), &info) == 0 && info.st_size > 0
                                 ? static_cast<std::size_t>(info.st_size)
                                 : 0;
    bytes.resize(std::min(maxBytes, size + 1));
    std::size_t total = 0;
    while (total < maxBytes) {
        if (total == bytes.size()) // it grew since: more room, up to the cap
            bytes.resize(std::min(maxBytes, std::max<std::size_t>(2 * total, 4096)));
        ssize_t count = ::read(file.Get(), bytes.data() + total, bytes.size() - total);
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

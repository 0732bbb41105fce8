#include "MethodName.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

// Reads up to `capacity` bytes from the start of a regular file. Other kinds of file are
// refused before they are opened, and the file is opened without blocking, so neither a FIFO
// nor a device can stall the caller.
bool ReadHead(const std::string& path, char* buffer, std::size_t capacity, std::size_t& count) {
    struct stat status {};
    if (path.empty() || path.find('\0') != std::string::npos ||
        ::stat(path.c_str(), &status) != 0 || !IsRegularFile(status)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fstat(fd, &status) == 0 && IsRegularFile(status); // replaced since the stat?
    count = 0;
    while (ok && count < capacity) {
        const ssize_t got = ::read(fd, buffer + count, capacity - count);
        if (got > 0) {
            count += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

bool FindMethodName(const char* bytes, std::size_t count, std::string& name) {
    // Each search starts on the character the previous one found; a search that finds
    // nothing gives npos, and every search from npos finds nothing too.
    const std::string_view text(bytes, count);
    const std::size_t at = text.find('@');
    const std::size_t open = text.find('(', at);
    const std::size_t quote = text.find('"', open);
    if (quote == std::string_view::npos) {
        return false;
    }
    const std::size_t close = text.find('"', quote + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    name.assign(text.substr(quote + 1, close - quote - 1));
    return true;
}

bool GetMethodName(const std::string& path, std::string& name) {
    std::array<char, kMethodNameWindow> bytes;
    std::size_t count = 0;
    return ReadHead(path, bytes.data(), bytes.size(), count) &&
           FindMethodName(bytes.data(), count, name);
}

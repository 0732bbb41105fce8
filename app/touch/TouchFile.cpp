/*
 * Reads a touch file's bytes under a size limit and makes them into a Touch, giving each failure
 * as one line naming the file. ReadTouchFile reads through ReadTouchBytes, then ReadTouch runs
 * MakeTouch and formats its TextError with Where.
 */
#include "touch/TouchFile.h"

#include "common/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace touch {

namespace {

// Up to `most` bytes of the open file `fd`, which it closes. False with `error` on a failed read.
bool ReadUpTo(int fd, std::size_t most, std::string& bytes, std::string& error) {
    // The buffer is sized for the whole limit and cut back to the bytes read; the loop retries a
    // read interrupted by a signal, stops at end of file, and the descriptor is closed on every
    // path.
    bytes.resize(most);
    std::size_t total = 0;
    bool read = true;
    while (total < most) {
        const ssize_t count = ::read(fd, bytes.data() + total, most - total);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = std::strerror(errno);
            read = false;
            break;
        }
        if (count == 0)
            break;
        total += static_cast<std::size_t>(count);
    }
    ::close(fd);
    bytes.resize(total);
    return read;
}

} // namespace

std::string Where(const std::string& name, const TextError& error) {
    return name + ":" + std::to_string(error.at.line) + ":" + std::to_string(error.at.column) +
           ": " + error.message;
}

std::optional<Touch> ReadTouch(std::string_view text, const std::string& name,
                               const Importer& importer, std::string& error) {
    TextError at;
    std::optional<Touch> touch = MakeTouch(text, importer, at);
    if (!touch)
        error = Where(name, at);
    return touch;
}

std::string ReadTouchBytes(const std::string& path, std::string& text) {
    std::string why;
    const int fd = files::OpenForReading(path, why);
    // One byte more than may be read tells a file that is too long.
    if (fd < 0 || !ReadUpTo(fd, kMaxTouchBytes + 1, text, why))
        return "cannot read the touch file: " + why;
    // A file of exactly 32767 bytes passes; a longer one stops after 32768 bytes and fails here.
    if (text.size() > kMaxTouchBytes)
        return "the touch file is longer than " + std::to_string(kMaxTouchBytes) + " bytes";
    return {};
}

std::optional<Touch> ReadTouchFile(const std::string& path, const Importer& importer,
                                   std::string& error) {
    std::string text;
    if (const std::string why = ReadTouchBytes(path, text); !why.empty()) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return ReadTouch(text, path, importer, error);
}

} // namespace touch

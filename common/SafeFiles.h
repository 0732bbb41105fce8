#pragma once

// The one way files are opened and written. Opening never blocks: only regular files are
// opened, so a FIFO, a device or a socket fails at once with a clear reason. Writing never
// loses the old file: bytes go to a temporary file beside the target, every write is checked,
// and only a complete, synced file replaces the old one. Every save and export goes through
// `CFileWriter`.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace files {

// A descriptor for reading the regular file at `path`, opened without blocking, or -1 with
// `error` saying why ("not a regular file", "No such file or directory", ...). The caller
// closes it (QFile::open(fd, ..., AutoCloseHandle) does).
int OpenForReading(const std::string& path, std::string& error);

// Why `path` may not be written, or empty when it may: it exists and is not a regular file
// (a FIFO, a device, a folder), or it is empty or holds a zero byte. Looks, never opens.
std::string WhyNotWritable(const std::string& path);

// True when `path` is a file the user has made read-only (no write permission for anyone, or
// none for this user). The writer would rename a new file over it all the same, so a save that
// honours the user's wish asks first.
bool IsReadOnly(const std::string& path);

// Removes from `folder` the temporary files of writers that were killed part way (their
// process is gone), as left where the system has no unnamed files; the number removed. Run
// at start on the folders the program writes its own files in.
int RemoveStaleParts(const std::string& folder);

// Free bytes for an unprivileged writer in the folder that would hold `path`, or -1 when
// unknown.
std::int64_t FreeBytesFor(const std::string& path);

// Writes one file safely. Open makes a temporary file beside the target (one with no name where
// the system allows, so a kill leaves nothing); Write appends and checks every byte; Commit
// syncs it, names it, and renames it over the target. Any failure, or a writer
// destroyed before Commit, removes the temporary file and leaves the target as it was.
class CFileWriter {
public:
    CFileWriter() = default;
    ~CFileWriter();
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    bool Open(const std::string& path);
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    bool Commit();
    void Abandon();

    bool Failed() const { return !m_error.empty(); }
    // What went wrong, in words: "No space left on device", "not a regular file", ...
    const std::string& Error() const { return m_error; }
    std::uint64_t BytesWritten() const { return m_written; }

private:
    bool Fail(const std::string& why);
    bool NameUnnamed();

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    std::uint64_t m_written = 0;
    std::string m_error;
};

// The whole of `bytes` written to `path` through a CFileWriter; false with `error` on failure,
// the old file kept.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

namespace testing {
// Makes every writer fail with "No space left on device" once `bytes` bytes have been written
// to it; a negative value turns the fault off. For faults no real disk can be made to show.
void FailWritesAfter(std::int64_t bytes);
} // namespace testing

} // namespace files

#include "common/SafeFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <regex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace files {

namespace {

std::atomic<std::int64_t> g_failWritesAfter{-1};

std::string Reason(int error) {
    return std::strerror(error);
}

bool UsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is written through, so the link stays and its target gets the new text.
std::string ResolvedTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".part";
}

// The process that made `name`, when it is a temporary file of a writer
// (".NAME.PID-COUNT-RANDOM.part"); 0 when it is not one.
pid_t PartOwner(const std::string& name) {
    static const std::regex part(R"(^\..+\.([0-9]{1,9})-[0-9]+-[0-9]+\.part$)");
    std::smatch found;
    if (!std::regex_match(name, found, part))
        return 0;
    return static_cast<pid_t>(std::stol(found[1].str()));
}

} // namespace

int OpenForReading(const std::string& path, std::string& error) {
    struct stat status {};
    // Look before opening: opening a FIFO or a device can wait or have side effects. A zero
    // byte would cut the path short and name another file.
    if (!UsablePath(path)) {
        error = "no file name";
        return -1;
    }
    if (::stat(path.c_str(), &status) != 0) {
        error = Reason(errno);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? "is a folder" : "not a regular file";
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return -1;
    }
    // The path may have been replaced since it was looked at.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return -1;
    }
    return fd;
}

std::string WhyNotWritable(const std::string& path) {
    if (!UsablePath(path))
        return "no file name";
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {}; // a new file
    if (S_ISDIR(status.st_mode))
        return "is a folder";
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    return {};
}

bool IsReadOnly(const std::string& path) {
    struct stat status {};
    if (!UsablePath(path) || ::stat(path.c_str(), &status) != 0)
        return false; // a new file
    // The mode bits first: the superuser may write anything, yet 0444 still says "keep this".
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int RemoveStaleParts(const std::string& folder) {
    int removed = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = PartOwner(name);
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue; // not ours, or its writer may still be at work
        const std::string path = folder + "/" + name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::int64_t FreeBytesFor(const std::string& path) {
    struct statvfs status {};
    if (!UsablePath(path) || ::statvfs(FolderOf(path).c_str(), &status) != 0)
        return -1;
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

CFileWriter::~CFileWriter() {
    Abandon();
}

bool CFileWriter::Open(const std::string& path) {
    Abandon();
    m_error.clear();
    m_written = 0;
    if (const std::string why = WhyNotWritable(path); !why.empty())
        return Fail(why);
    m_path = ResolvedTarget(path);
    struct stat old {};
    const bool replacing = ::stat(m_path.c_str(), &old) == 0;
    // A file with no name first, where the system has them: a kill part way leaves nothing
    // behind. It is named only at the commit.
    // It is named through /proc at the commit, so only where /proc is there to name it by.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(FolderOf(m_path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(m_path);
        m_fd =
            ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            const int error = errno;
            m_temporary.clear();
            return Fail(Reason(error));
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return Fail("no temporary file could be made beside it");
    }
    // A replaced file keeps its permissions.
    if (replacing)
        (void)::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool CFileWriter::Write(const void* data, std::size_t size) {
    if (m_fd < 0)
        return Fail(m_error.empty() ? "the file is not open" : m_error);
    const char* bytes = static_cast<const char*>(data);
    const std::int64_t limit = g_failWritesAfter.load();
    std::size_t allowed = size;
    if (limit >= 0 && m_written + size > static_cast<std::uint64_t>(limit))
        allowed = m_written >= static_cast<std::uint64_t>(limit)
                      ? 0
                      : static_cast<std::size_t>(limit - static_cast<std::int64_t>(m_written));
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t count = ::write(m_fd, bytes + done, allowed - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Fail(Reason(errno));
        if (count == 0)
            return Fail(Reason(ENOSPC));
        done += static_cast<std::size_t>(count);
        m_written += static_cast<std::uint64_t>(count);
    }
    if (allowed < size)
        return Fail(Reason(ENOSPC));
    return true;
}

bool CFileWriter::Commit() {
    if (m_fd < 0)
        return Fail(m_error.empty() ? "the file is not open" : m_error);
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return Fail(Reason(errno));
    // An unnamed file gets its temporary name now, whole and synced.
    if (m_temporary.empty() && !NameUnnamed())
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return Fail(Reason(error));
    }
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return Fail(Reason(error));
    }
    m_temporary.clear();
    // The rename lasts through a power cut once the folder is synced too; a folder that
    // cannot be synced still holds the new file.
    const int folder = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool CFileWriter::NameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = TemporaryName(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) {
            const int error = errno;
            m_temporary.clear();
            return Fail(Reason(error));
        }
    }
    m_temporary.clear();
    return Fail("no temporary file could be made beside it");
}

void CFileWriter::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool CFileWriter::Fail(const std::string& why) {
    if (m_error.empty())
        m_error = why;
    Abandon();
    return false;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    CFileWriter writer;
    if (writer.Open(path) && writer.Write(bytes) && writer.Commit())
        return true;
    error = writer.Error();
    return false;
}

namespace testing {
void FailWritesAfter(std::int64_t bytes) {
    g_failWritesAfter.store(bytes);
}
} // namespace testing

} // namespace files

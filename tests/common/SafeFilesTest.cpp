/*
 * Checks the file writer and the checked openers of common/SafeFiles: WriteWholeFile and
 * CFileWriter put new content in place only on Commit, keep the file's mode and symbolic links,
 * and leave the old content and no extra name when dropped, when a write fails part-way, on a full
 * disk or in a read-only folder. The helpers read a file whole, write one, and list a folder
 * sorted so a left-over temporary file would show. TempFolder gives each test a fresh folder under
 * /tmp; SmallDisk supplies the full and read-only file systems, and those tests skip when it
 * cannot mount.
 */
#include "common/SafeFiles.h"

#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder other than "." and "..", so a left-over temporary file shows.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Sorted because readdir returns names in no set order, so lists compare as written.
    std::sort(names.begin(), names.end());
    return names;
}

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/vantrel-files-XXXXXX";
        // mkdtemp creates the folder with a unique name in place of the Xs, read into m_path
        // before the buffer leaves scope.
        m_path = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        // Removes the folder and all in it through the shell; its status is ignored.
        [[maybe_unused]] const int status = std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string kOld = "old method text\n";

TEST(FileWriter, ReplacesTheFileKeepingItsPermissionsAndLinks) {
    TempFolder folder;
    const std::string target = folder.Path() + "/m.zelq";
    Put(target, kOld);
    ::chmod(target.c_str(), 0640);
    ::symlink(target.c_str(), (folder.Path() + "/link.zelq").c_str());

    std::string error;
    // Writes through the link: the content lands in the target, the link stays a link, and the
    // folder holds only the two names.
    ASSERT_TRUE(files::WriteWholeFile(folder.Path() + "/link.zelq", "new", error)) << error;

    EXPECT_EQ(Slurp(target), "new");
    struct stat status {};
    ASSERT_EQ(::lstat((folder.Path() + "/link.zelq").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // Masking with 0777 compares only the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"link.zelq", "m.zelq"}));
}

TEST(FileWriter, AWriterDroppedBeforeItsCommitLeavesTheOldFile) {
    TempFolder folder;
    const std::string target = folder.Path() + "/out.wav";
    Put(target, kOld);
    {
        files::CFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Write("partial"));
    }
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.wav"});
}

// While a writer works its file has no name: a kill at any moment before the commit leaves
// the folder as it was.
TEST(FileWriter, AnUnfinishedFileHasNoNameInTheFolder) {
    TempFolder folder;
    const std::string target = folder.Path() + "/methods-library.index";
    Put(target, kOld);
    files::CFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    // 1 << 20 bytes, 1048576 x's; while unwritten to its name the folder shows only the old file,
    // and after Commit the file has exactly that size.
    ASSERT_TRUE(writer.Write(std::string(1 << 20, 'x')));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"methods-library.index"});
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(Slurp(target).size(), std::size_t{1} << 20);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"methods-library.index"});
}

TEST(FileWriter, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const std::string target = folder.Path() + "/out.png";
    Put(target, kOld);
    // With the hook at 10, the first 8-byte write succeeds and the second, which would pass 10
    // bytes, fails, as does Commit after it; -1 resets the hook.
    files::testing::FailWritesAfter(10);
    files::CFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    EXPECT_TRUE(writer.Write("12345678"));
    EXPECT_FALSE(writer.Write("12345678"));
    EXPECT_FALSE(writer.Commit());
    files::testing::FailWritesAfter(-1);

    EXPECT_EQ(writer.Error(), "No space left on device");
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.png"});
}

TEST(FileWriter, AFullDiskKeepsTheOldFile) {
    // A 16 KiB file system filled before the write, so 64 KiB cannot fit; the system's no-space
    // text comes back and only filler and the old file remain.
    SmallDisk disk(SmallDisk::Full, 16 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string target = disk.Path() + "/m.zelq";
    Put(target, kOld);
    disk.Fill();

    std::string error;
    EXPECT_FALSE(files::WriteWholeFile(target, std::string(64 * 1024, 'x'), error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(Names(disk.Path()), (std::vector<std::string>{"filler", "m.zelq"}));
}

TEST(FileWriter, AReadOnlyFolderKeepsTheOldFile) {
    // The callback writes the old file into the disk's folder, which the test then cannot write
    // to.
    SmallDisk disk(SmallDisk::ReadOnly, 0,
                   [](const std::string& folder) { Put(folder + "/m.zelq", kOld); });
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    std::string error;
    EXPECT_FALSE(files::WriteWholeFile(disk.Path() + "/m.zelq", "new", error));
    EXPECT_EQ(error, "Read-only file system");
    EXPECT_EQ(Slurp(disk.Path() + "/m.zelq"), kOld);
}

// Opening any of these for writing or reading must fail at once: a FIFO without a reader
// would block forever, a device or folder is not a file to save over.
TEST(SafeFiles, RefusesWhatIsNotARegularFileWithoutBlocking) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string why;
    };
    // A FIFO and /dev/full are not regular files, the folder has its own message, and so does an
    // empty path.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {"/dev/full", "not a regular file"},
        {folder.Path(), "is a folder"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        files::CFileWriter writer;
        // Each path is tried for writing and for reading, and both must give the same message.
        EXPECT_FALSE(writer.Open(c.path)) << c.path;
        EXPECT_EQ(writer.Error(), c.why) << c.path;
        std::string error;
        EXPECT_EQ(files::OpenForReading(c.path, error), -1) << c.path;
        EXPECT_EQ(error, c.why) << c.path;
    }
    std::string error;
    // A missing file passes the system's text through.
    EXPECT_EQ(files::OpenForReading(folder.Path() + "/missing", error), -1);
    EXPECT_EQ(error, "No such file or directory");
}

TEST(SafeFiles, OpensARegularFileForReading) {
    TempFolder folder;
    Put(folder.Path() + "/m.zelq", kOld);
    std::string error;
    const int fd = files::OpenForReading(folder.Path() + "/m.zelq", error);
    ASSERT_GE(fd, 0) << error;
    char bytes[64] = {};
    // The buffer is larger than the 16-byte old text, so one read returns all of it.
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), static_cast<ssize_t>(kOld.size()));
    ::close(fd);
    // FreeBytesFor a file's path reports room on that file system, more than none for /tmp.
    EXPECT_GT(files::FreeBytesFor(folder.Path() + "/m.zelq"), 0);
}

} // namespace

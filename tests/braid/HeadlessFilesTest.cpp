// The files the headless modes write, run as the real program: an export never blocks on a
// FIFO, never writes over the method it reads or a listed method unless forced, keeps the old
// file whatever goes wrong (a full disk, a kill), refuses what cannot fit before striking a
// bell, and every mode takes a method of the imported library by its title.
#include "common/SafeFiles.h"
#include "tests/support/RunHeadlessArgs.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kData = VANTREL_TEST_DATA;
constexpr int kPatienceSeconds = 20; // a run that takes longer is taken to block

struct Outcome {
    int status = -1;    // the exit status; 124 when it blocked
    std::string output; // stdout and stderr together
    double seconds = 0; // how long it took
};

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of the test's own, which is the program's working folder, settings and data.
class HeadlessFiles : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_data = m_dir + "/data";
        fs::create_directories(m_dir + "/config");
        WriteAll(m_dir + "/m.zelq", ReadAll(kData + "/methods/plain-bob.zelq"));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // `vantrel` with `arguments`, in the test's folder, given kPatienceSeconds. `signal`
    // and `after` kill it part way.
    Outcome Vantrel(const std::vector<std::string>& arguments, const char* signal = "TERM",
                    double after = kPatienceSeconds) const {
        std::string command =
            "cd " + Quoted(m_dir) + " && XDG_CONFIG_HOME=" + Quoted(m_dir + "/config") +
            " XDG_DATA_HOME=" + Quoted(m_data) + " QT_QPA_PLATFORM=offscreen timeout -s " + signal +
            " " + std::to_string(after) + " " + VANTREL_PROGRAM;
        for (const std::string& argument : arguments)
            command += " " + Quoted(argument);
        const auto start = std::chrono::steady_clock::now();
        const testprogram::ProgramRun ran = testprogram::RunProgram(command);
        Outcome run;
        run.status = ran.status;
        run.output = ran.output;
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    }

    // The methods library of the test data, imported into the test's data folder.
    void ImportLibrary() const {
        const Outcome run = Vantrel({"--import-library", kData + "/library/small.zip"});
        ASSERT_EQ(run.status, 0) << run.output;
    }

    std::string VantrelDataDir() const { return m_data + "/Qerano/Vantrel"; }

    // Files in `folder` other than `keep`: what a failed write left behind.
    static std::vector<std::string> Leftovers(const std::string& folder,
                                              const std::vector<std::string>& keep) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(keep.begin(), keep.end(), name) == keep.end())
                left.push_back(name);
        }
        return left;
    }

    std::string m_dir;
    std::string m_data;
};

// --- where an export may write ---

enum class Target { Fifo, DevFull, Method, MethodDotSlash, LinkToMethod, Listed, ReadOnly };

struct RefusedTarget {
    const char* name;
    Target target;
    std::vector<std::string> arguments; // after the output; "m.zelq" is the method file
    const char* mode;                   // --export-wav, --export-png, --export-pdf, ...
    const char* message;
};

void PrintTo(const RefusedTarget& target, std::ostream* out) {
    *out << target.name;
}

class RefusedExport : public HeadlessFiles, public testing::WithParamInterface<RefusedTarget> {
protected:
    // The output named as the case asks, made ready; what it holds before the run.
    std::string Prepare(std::string& output) const {
        switch (GetParam().target) {
        case Target::Fifo:
            output = m_dir + "/out.fifo";
            ::mkfifo(output.c_str(), 0600);
            return {};
        case Target::DevFull:
            output = "/dev/full";
            return {};
        case Target::Method:
            output = "m.zelq";
            break;
        case Target::MethodDotSlash:
            output = "./m.zelq";
            break;
        case Target::LinkToMethod:
            output = "link.zelq";
            fs::create_symlink(m_dir + "/m.zelq", m_dir + "/link.zelq");
            break;
        case Target::Listed:
            output = m_dir + "/listed.zelq";
            WriteAll(output, ReadAll(kData + "/methods/grandsire.zelq"));
            fs::create_directories(m_dir + "/config/Qerano");
            WriteAll(m_dir + "/config/Qerano/Vantrel.conf", "[Methods]\n1=" + output + "\n");
            return ReadAll(output);
        case Target::ReadOnly:
            output = m_dir + "/kept.out";
            WriteAll(output, "the user's own, made read-only");
            fs::permissions(output,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            return ReadAll(output);
        }
        return ReadAll(m_dir + "/m.zelq");
    }
};

TEST_P(RefusedExport, atOnceAndTheFileIsKept) {
    std::string output;
    const std::string before = Prepare(output);
    std::vector<std::string> arguments{GetParam().mode, output};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome run = Vantrel(arguments);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_LT(run.seconds, 5.0);
    if (!before.empty()) {
        EXPECT_EQ(ReadAll(m_dir + "/" + fs::path(output).filename().string()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedExport,
    testing::ValuesIn(std::vector<RefusedTarget>{
        {"WavToFifo", Target::Fifo, {"--changes", "2"}, "--export-wav", "not a regular file"},
        {"PngToFifo", Target::Fifo, {}, "--export-png", "not a regular file"},
        {"PngToDevFull", Target::DevFull, {}, "--export-png", "not a regular file"},
        {"WavToDevFull", Target::DevFull, {}, "--export-wav", "not a regular file"},
        {"WavOverItsMethod",
         Target::Method,
         {"--method", "m.zelq", "--changes", "2"},
         "--export-wav",
         "it is the method file being read"},
        {"WavOverItsMethodByAnotherName",
         Target::MethodDotSlash,
         {"--method", "m.zelq", "--changes", "2"},
         "--export-wav",
         "it is the method file being read"},
        {"PngOverItsMethodThroughALink",
         Target::LinkToMethod,
         {"--method", "m.zelq"},
         "--export-png",
         "it is the method file being read"},
        {"WavOverAListedMethod",
         Target::Listed,
         {"--changes", "2"},
         "--export-wav",
         "it is a method file in the method list"},
        {"PngOverAListedMethod",
         Target::Listed,
         {"--method", "m.zelq"},
         "--export-png",
         "it is a method file in the method list"},
        // Diagrams read the method list the user keeps, not the private store they ring in.
        {"PdfOverAListedMethod",
         Target::Listed,
         {"--method", "plain-bob", "--stage", "6"},
         "--export-pdf",
         "it is a method file in the method list"},
        {"SvgOverAListedMethod",
         Target::Listed,
         {"--method", "plain-bob", "--stage", "6"},
         "--export-svg",
         "it is a method file in the method list"},
        {"PdfOverItsTouch",
         Target::Method,
         {"--touch", "m.zelq"},
         "--export-pdf",
         "it is the method file being read"},
        {"PngOverAReadOnlyFile",
         Target::ReadOnly,
         {"--method", "m.zelq"},
         "--export-png",
         "it is read-only (--force writes over it)"},
        {"SvgOverAReadOnlyFile",
         Target::ReadOnly,
         {"--method", "plain-bob", "--stage", "6"},
         "--export-svg",
         "it is read-only (--force writes over it)"},
        {"WavOverAReadOnlyFile",
         Target::ReadOnly,
         {"--changes", "2"},
         "--export-wav",
         "it is read-only (--force writes over it)"},
    }),
    [](const testing::TestParamInfo<RefusedTarget>& run) { return run.param.name; });

TEST_F(HeadlessFiles, forceWritesOverTheMethodFile) {
    const Outcome run =
        Vantrel({"--export-wav", "./m.zelq", "--method", "m.zelq", "--changes", "1", "--force"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadAll(m_dir + "/m.zelq").substr(0, 4), "RIFF");
}

TEST_F(HeadlessFiles, forceWritesOverAReadOnlyFile) {
    WriteAll(m_dir + "/kept.svg", "old");
    fs::permissions(m_dir + "/kept.svg", fs::perms::owner_read);
    const Outcome run =
        Vantrel({"--export-svg", "kept.svg", "--method", "plain-bob", "--stage", "6", "--force"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(ReadAll(m_dir + "/kept.svg").find("<svg"), std::string::npos);
}

// --- a practice report's target, refused before a blow is rung ---

struct RefusedReport {
    const char* name;
    const char* report; // "HISTORY" is the practice history; relative to the test's folder
    const char* message;
};

void PrintTo(const RefusedReport& report, std::ostream* out) {
    *out << report.name;
}

class RefusedPracticeReport : public HeadlessFiles,
                              public testing::WithParamInterface<RefusedReport> {};

TEST_P(RefusedPracticeReport, atStartAndEveryFileIsKept) {
    const std::string history = VantrelDataDir() + "/practice-history.csv";
    const std::string kept = "date,method,stage,bells,blows,missed,mean_ms,sd_ms,rms_ms\n";
    fs::create_directories(VantrelDataDir());
    WriteAll(history, kept);
    WriteAll(m_dir + "/listed.zelq", "listed");
    fs::create_directories(m_dir + "/config/Qerano");
    WriteAll(m_dir + "/config/Qerano/Vantrel.conf", "[Methods]\n1=" + m_dir + "/listed.zelq\n");
    ::mkfifo((m_dir + "/r.fifo").c_str(), 0600);
    WriteAll(m_dir + "/kept.csv", "the user's, read-only");
    fs::permissions(m_dir + "/kept.csv", fs::perms::owner_read);
    const std::string report =
        GetParam().report == std::string("HISTORY") ? history : GetParam().report;
    // Refused, the window never opens: an accepted report would ring until the patience ends.
    const Outcome run =
        Vantrel({"--practice", "2", "--method", "plain-bob", "--stage", "6", "--report", report},
                "TERM", 5);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_EQ(ReadAll(history), kept);
    EXPECT_EQ(ReadAll(m_dir + "/listed.zelq"), "listed");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, RefusedPracticeReport,
    testing::ValuesIn(std::vector<RefusedReport>{
        {"TheHistory", "HISTORY", "it is the practice history"},
        {"AListedMethod", "listed.zelq", "it is a method file in the method list"},
        {"AFolder", "config", "is a folder"},
        {"DevFull", "/dev/full", "not a regular file"},
        {"AFifo", "r.fifo", "not a regular file"},
        {"AMissingFolder", "no/such/r.csv", "its folder no/such does not exist"},
        {"AReadOnlyFile", "kept.csv", "it is read-only"},
    }),
    [](const testing::TestParamInfo<RefusedReport>& run) { return run.param.name; });

// --- a full disk, a kill ---

struct FullDiskCase {
    const char* name;
    std::vector<std::string> arguments; // "OUT" is the output on the small disk
    std::size_t diskBytes;
    const char* message;
};

class FullDisk : public HeadlessFiles, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, failsWithTheReasonAndKeepsTheOldFile) {
    SmallDisk disk(SmallDisk::Full, GetParam().diskBytes);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string out = disk.Path() + "/out";
    const std::string old = "the old export, kept";
    WriteAll(out, old);
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument == "OUT")
            argument = out;
    const Outcome run = Vantrel(arguments);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_EQ(ReadAll(out), old);
    EXPECT_EQ(Leftovers(disk.Path(), {"out"}), std::vector<std::string>{});
    std::printf("[ measured ] %s: refused in %.2f s\n", GetParam().name, run.seconds);
    EXPECT_LT(run.seconds, 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDisk,
    testing::ValuesIn(std::vector<FullDiskCase>{
        // 36 minutes of sound, 190 MB, onto 10 MB: refused before a bell is struck.
        {"WavOnto10MB",
         {"--export-wav", "OUT", "--changes", "1000"},
         10 << 20,
         "No space left on device"},
        // A picture of some 20 KB onto a disk with one free page.
        {"PngOnto8KB",
         {"--export-png", "OUT", "--method", "m.zelq", "--width", "600", "--height", "800"},
         8 << 10,
         "No space left on device"},
    }),
    [](const testing::TestParamInfo<FullDiskCase>& run) { return run.param.name; });

// Stopped part way, by an interrupt or a kill: the old file stays whole.
class Stopped : public HeadlessFiles, public testing::WithParamInterface<const char*> {};

TEST_P(Stopped, partWayKeepsTheOldFile) {
    const std::string old = "the old export, kept";
    WriteAll(m_dir + "/old.wav", old);
    const Outcome run = Vantrel({"--export-wav", "old.wav", "--changes", "5040"}, GetParam(), 1.5);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(ReadAll(m_dir + "/old.wav"), old);
    if (std::string(GetParam()) == "TERM") { // an interrupt is told
        EXPECT_NE(run.output.find("stopped before the end"), std::string::npos) << run.output;
    }
    // Nothing unfinished is left, even by a kill: the file had no name until it was whole.
    EXPECT_EQ(Leftovers(m_dir, {"old.wav", "m.zelq", "config"}), std::vector<std::string>{});
}

// A part left by a writer killed on a system without unnamed files is cleared at the next
// start, from the folders of the program's own files; another process' part, or the user's
// own file that merely looks like one, is left.
TEST_F(HeadlessFiles, theNextStartClearsAKilledWritersParts) {
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string data = VantrelDataDir();
    fs::create_directories(data + "/methods");
    const std::string stale = "/.methods-library.index." + std::to_string(gone) + "-0-12.part";
    const std::string live = "/.methods-library.index." + std::to_string(::getpid()) + "-0-7.part";
    WriteAll(data + stale, "35 MB, cut short");
    WriteAll(data + "/methods" + stale, "cut short");
    WriteAll(data + live, "still being written");
    WriteAll(data + "/.notes.part", "the user's");
    const Outcome run = Vantrel({"--rows", "m.zelq", "--changes", "1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(data + stale));
    EXPECT_FALSE(fs::exists(data + "/methods" + stale));
    EXPECT_TRUE(fs::exists(data + live));
    EXPECT_TRUE(fs::exists(data + "/.notes.part"));
}

INSTANTIATE_TEST_SUITE_P(Signals, Stopped, testing::Values("TERM", "KILL"));

// --- lengths refused before a bell is struck ---

struct TooLong {
    std::vector<std::string> arguments;
    const char* message;
};

class TooLongExport : public HeadlessFiles, public testing::WithParamInterface<TooLong> {};

TEST_P(TooLongExport, isRefusedAtOnce) {
    std::vector<std::string> arguments{"--export-wav", "long.wav", "--method", "m.zelq"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome run = Vantrel(arguments);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_LT(run.seconds, 5.0);
    EXPECT_FALSE(fs::exists(m_dir + "/long.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TooLongExport,
    testing::ValuesIn(std::vector<TooLong>{
        // 13 hours on eight bells: 4.2 GB.
        {{"--changes", "22000"}, "too many changes for a WAV file: 22000 changes take 13 h"},
        // Without --changes a peal at most, which takes the peal speed on any stage (on 200
        // bells, struck as 33, too): 12 hours at 720 minutes.
        {{"--stage", "200", "--peal-speed", "720"},
         "too many changes for a WAV file: 5040 changes take 12 h"},
        // Past the format's own limit whatever the cap.
        {{"--changes", "1000000000"}, "too many changes for a WAV file"},
    }));

// A write that fails part way ends the export there: nothing more is struck.
TEST_F(HeadlessFiles, aFailedWriteStopsTheSound) {
    const TempConfigDir config; // the catalogue read is the test's own
    const std::string out = m_dir + "/peal.wav";
    files::testing::FailWritesAfter(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<int> status =
        testprogram::RunHeadlessArgs({"--export-wav", out, "--changes", "500"});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    files::testing::FailWritesAfter(-1);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(fs::exists(out));
    // 500 changes (95 MB) take seconds to strike; the first megabyte a fraction of one.
    std::printf("[ measured ] 500 changes whose writes fail after 1 MB stop in %.2f s\n", seconds);
    EXPECT_LT(seconds, 3.0);
}

// --- methods by title, in every mode ---

class ImportedTitle : public HeadlessFiles,
                      public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ImportedTitle, isRungInEveryMode) {
    ImportLibrary();
    const Outcome run = Vantrel(GetParam());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(VantrelDataDir() + "/methods/cambridge-surprise-minor.zelq"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ImportedTitle,
    testing::ValuesIn(std::vector<std::vector<std::string>>{
        {"--rows", "Cambridge Surprise Minor", "--changes", "4"},
        {"--export-png", "c.png", "--method", "Cambridge Surprise Minor", "--width", "120"},
        {"--export-wav", "c.wav", "--method", "Cambridge Surprise Minor", "--changes", "2"},
    }));

// A FIFO where the title's file would go is passed over, not waited on.
TEST_F(HeadlessFiles, titleBesideAFifoIsNotBlocked) {
    ImportLibrary();
    fs::create_directories(VantrelDataDir() + "/methods");
    ASSERT_EQ(::mkfifo((VantrelDataDir() + "/methods/cambridge-surprise-minor.zelq").c_str(), 0600),
              0);
    const Outcome run = Vantrel({"--rows", "Cambridge Surprise Minor", "--changes", "1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "123456\n214365\n");
}

// A data folder that cannot be written: the reason is the write's, not a failed read.
const char* g_index = nullptr; // the index to copy into the read-only folder

void CopyIndex(const std::string& folder) {
    fs::create_directories(folder + "/Qerano/Vantrel");
    fs::copy_file(g_index, folder + "/Qerano/Vantrel/methods-library.index");
}

void CopyIndexAndMethods(const std::string& folder) {
    CopyIndex(folder);
    fs::create_directories(folder + "/Qerano/Vantrel/methods");
}

struct ReadOnlyCase {
    void (*prepare)(const std::string& folder);
    const char* message;
};

class ReadOnlyData : public HeadlessFiles, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyData, saysWhatCouldNotBeWritten) {
    ImportLibrary();
    const std::string index = VantrelDataDir() + "/methods-library.index";
    g_index = index.c_str();
    SmallDisk disk(SmallDisk::ReadOnly, 0, GetParam().prepare);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    m_data = disk.Path();
    const Outcome run = Vantrel({"--rows", "Cambridge Surprise Minor"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Read-only file system"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Cannot read the method file"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyData,
                         testing::ValuesIn(std::vector<ReadOnlyCase>{
                             {CopyIndex, "Cannot make the folder"},
                             {CopyIndexAndMethods,
                              "Cannot write the method file " // the file it would have written
                              "/tmp/vantrel-disk-"},
                         }));

} // namespace

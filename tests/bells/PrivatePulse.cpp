/*
 * Runs a private PulseAudio daemon in a temporary folder, runs pactl and parec against its socket,
 * and reads back what was recorded. Child builds argv and environment before fork, sends the
 * child's stdout to a file, and reaps the process in Running. End sends SIGCONT and then SIGTERM,
 * polls for up to two seconds, and then calls Kill. PrivatePulse owns the folder and the daemon
 * Child; each helper it spawns uses the same HOME and Server address. ReadFloats and Peak turn
 * Record's raw output into samples and their largest magnitude.
 */
#include "tests/bells/PrivatePulse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testpulse {

namespace {

// Only an existing socket counts, so a leftover regular file at the path does not pass.
bool IsSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

Child::Child(const std::vector<std::string>& argv, const std::string& home,
             const std::string& output) {
    // Everything the child needs is made here: after fork it only opens, dups and execs.
    std::vector<std::string> env;
    // rfind(prefix, 0) is a prefix test; dropping these entries leaves only the ones appended
    // below.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_RUNTIME_DIR=" + home);
    // These are pointers into argv and env; the forked child has its own copy of that memory until
    // exec.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid != 0)
        return;
    // This is the child side. If an open fails, the inherited descriptor stays in place.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    if (out >= 0)
        dup2(out, STDOUT_FILENO);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        dup2(null, STDIN_FILENO);
    }
    execvpe(args[0], args.data(), envp.data());
    // Exit status 127 means exec failed. _exit skips the parent's atexit handlers and flushes in
    // the child.
    _exit(127);
}

// waitpid returns the pid once the child has ended, or -1 on error; either nonzero result marks it
// gone.
bool Child::Running() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) != 0)
        m_pid = -1; // ended and reaped: the number may be another's from now on
    return m_pid > 0;
}

void Child::Signal(int signal) const {
    if (m_pid > 0)
        kill(m_pid, signal);
}

void Child::End() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGCONT); // a stopped process cannot end politely
    kill(m_pid, SIGTERM);
    // 40 × 50 ms gives the process two seconds to leave before SIGKILL.
    for (int i = 0; i < 40 && Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Kill();
}

void Child::Kill() {
    if (!Running())
        return;
    kill(m_pid, SIGKILL);
    // The blocking wait reaps the killed process so no zombie remains.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

PrivatePulse::PrivatePulse() {
    // mkdtemp fills in XXXXXX in place. On failure m_home stays empty, which Start reports.
    char pattern[] = "/tmp/vantrel-pulse-XXXXXX";
    if (const char* made = mkdtemp(pattern))
        m_home = made;
}

PrivatePulse::~PrivatePulse() {
    // The daemon ends before the folder holding its socket is removed.
    m_daemon.reset();
    if (!m_home.empty())
        std::filesystem::remove_all(m_home);
}

bool PrivatePulse::Start() {
    if (m_home.empty()) {
        m_why = "no folder for the daemon";
        return false;
    }
    // The old daemon ends first, so its socket file is not recreated after removal.
    m_daemon.reset();
    const std::string socket = m_home + "/pulse/native";
    std::filesystem::remove(socket); // a killed daemon's, so the new one is waited for
    m_daemon = std::make_unique<Child>(
        std::vector<std::string>{"pulseaudio", "--daemonize=no", "--system=false",
                                 "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                                 "--load=module-native-protocol-unix",
                                 "--load=module-null-sink sink_name=bells"},
        m_home);
    // This waits up to 100 × 50 ms = five seconds and stops early if the daemon exits.
    for (int i = 0; i < 100 && !IsSocket(socket) && m_daemon->Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (IsSocket(socket))
        return true;
    m_daemon.reset();
    m_why = "PulseAudio could not start here (no socket at " + socket + ")";
    return false;
}

void PrivatePulse::Kill() {
    if (m_daemon)
        m_daemon->Kill();
    m_daemon.reset();
}

void PrivatePulse::Pause() {
    if (m_daemon)
        m_daemon->Signal(SIGSTOP);
}

void PrivatePulse::Continue() {
    if (m_daemon)
        m_daemon->Signal(SIGCONT);
}

int PrivatePulse::BellsStreams() const {
    const std::string listing = m_home + "/sink-inputs.txt";
    // timeout stops pactl after 10 s; the loop below allows 12 s. If pactl is still running, the
    // result is -1 and the destructor ends it.
    Child pactl({"timeout", "10", "pactl", "--server=" + Server(), "list", "sink-inputs"}, m_home,
                listing);
    for (int i = 0; i < 240 && pactl.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (pactl.Running())
        return -1;
    std::ifstream file(listing);
    if (!file)
        return -1;
    int count = 0;
    // Each matching line counts as one stream.
    for (std::string line; std::getline(file, line);)
        if (line.find("media.name = \"Bells\"") != std::string::npos)
            ++count;
    return count;
}

std::unique_ptr<Child> PrivatePulse::Record(const std::string& path) const {
    return std::make_unique<Child>(std::vector<std::string>{"parec", "--server=" + Server(), "-d",
                                                            "bells.monitor", "--raw",
                                                            "--format=float32le", "--rate=44100",
                                                            "--channels=1", "--latency-msec=20"},
                                   m_home, path);
}

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    // A trailing partial float is dropped.
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    return samples;
}

float Peak(const std::vector<float>& samples) {
    // An empty vector gives 0.
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace testpulse

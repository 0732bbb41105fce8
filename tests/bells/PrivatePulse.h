#pragma once

// A PulseAudio daemon of the test's own, in a folder of its own, with one null sink ("bells")
// whose monitor can be recorded: started, killed, stopped and continued as a user's server
// might be, and asked how many "Bells" streams it holds. Processes are forked with their
// arguments and environment made beforehand, so a threaded test (a Qt one) may use it too.
//
//   PrivatePulse pulse;
//   if (!pulse.Start()) GTEST_SKIP() << pulse.Why();
//   player.Start(timing, 1.0, now, pulse.Server());

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testpulse {

// A process of the test's own, ended (politely, then not) whatever way the test leaves.
class Child {
public:
    // Runs `argv` with HOME and XDG_RUNTIME_DIR in `home`, stdout to `output`.
    Child(const std::vector<std::string>& argv, const std::string& home,
          const std::string& output = "/dev/null");
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running();                // reaps it once it has ended
    void Signal(int signal) const; // SIGSTOP, SIGCONT, …
    void End();                    // SIGTERM, then SIGKILL after two seconds
    void Kill();                   // SIGKILL at once, as a crash would

private:
    pid_t m_pid = -1;
};

class PrivatePulse {
public:
    PrivatePulse();  // the folder only; no daemon yet
    ~PrivatePulse(); // the daemon ended, the folder gone

    bool Start(); // a daemon (again) on the same socket; false when it never listened
    void Kill();  // SIGKILL, as a crash: the socket file stays behind
    void Pause(); // SIGSTOP: the socket stays open and nothing answers
    void Continue();

    std::string Why() const { return m_why; } // why Start failed
    std::string Server() const { return "unix:" + m_home + "/pulse/native"; }
    const std::string& Home() const { return m_home; }

    // Playback streams named "Bells" the server holds; -1 when it could not be asked.
    int BellsStreams() const;

    // Records the null sink's monitor as raw 32-bit float mono at 44.1 kHz into `path`.
    std::unique_ptr<Child> Record(const std::string& path) const;

private:
    std::string m_home;
    std::string m_why;
    std::unique_ptr<Child> m_daemon;
};

// Raw 32-bit floats, as Record writes them.
std::vector<float> ReadFloats(const std::string& path);

// The loudest sample's magnitude.
float Peak(const std::vector<float>& samples);

} // namespace testpulse

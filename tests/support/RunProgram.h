#pragma once

// A program run to its end as a shell command line: what it printed and how it exited, for
// the tests that hold a real program's output and exit status to what they expect.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testprogram {

struct ProgramRun {
    int status = -1;    // the exit status; -1 when it could not start or was killed
    std::string output; // stdout and stderr together
};

// Runs `command` through the shell with its stderr joined to its stdout, and waits for it.
inline ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testprogram

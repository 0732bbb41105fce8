#include "platform/ui/TerminationSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int g_wakeFds[2] = {-1, -1}; // the signal handler writes to [0]; the event loop reads [1]

// A signal handler may do next to nothing safely; one write() wakes the event loop.
void WakeEventLoop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFds[0], &byte, 1);
}

} // namespace

void OnTerminationSignal(QObject& context, std::function<void()> handler) {
    if (g_wakeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wakeFds) != 0)
        return; // without a way to wake the loop, the signals keep their default
    auto* notifier = new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [handler = std::move(handler)] {
                         char byte = 0;
                         if (::read(g_wakeFds[1], &byte, 1) == 1)
                             handler();
                     });

    struct sigaction action = {};
    action.sa_handler = WakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction inherited = {};
        // A signal ignored from the start stays ignored: `nohup vantrel` outlives its terminal.
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace platform

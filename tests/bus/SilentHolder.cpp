// `bus_silent_holder`: takes the program's bus name, says "holding" on standard output, then
// stops itself, as a Vantrel stopped in a debugger or by Ctrl+Z would: the name stays taken
// and nothing answers calls to it. The test ends it with SIGKILL.
#include "platform/bus/MessageBus.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QString::fromLatin1(platform::kBusService)))
        return 1;
    std::puts("holding");
    std::fflush(stdout);
    std::raise(SIGSTOP);
    return 0;
}

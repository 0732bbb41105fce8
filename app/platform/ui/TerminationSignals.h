#pragma once

#include <functional>

class QObject;

namespace platform {

// Runs `handler` in the event loop when SIGTERM, SIGINT or SIGHUP arrives (a session ending, a
// terminal's Ctrl+C or its closing), so the program can close its window and end its outside
// tools as a user's close would. Each signal is taken once: a second one ends the program at
// once, as by default. A signal the program was started ignoring (nohup) stays ignored. The
// handler stops when `context` is destroyed.
void OnTerminationSignal(QObject& context, std::function<void()> handler);

} // namespace platform

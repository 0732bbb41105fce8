#pragma once

// Asks a running Vantrel to rebuild its braid (window message 0x8001 over the session D-Bus),
// so colours just written to the store show at once.

#include <QObject>

#include <functional>

// Sends RebuildBraid without waiting. `done` runs later in `context`'s thread, with true when a
// running Vantrel took the message and false when none answered (or there is no bus).
void RequestBraidRebuild(QObject* context, std::function<void(bool answered)> done);

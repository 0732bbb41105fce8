#pragma once

namespace platform {

// Handles the window events that are waiting, and the deferred deletions they cause.
// With `wait`, blocks until at least one event arrives. True when any event was handled.
bool PumpEvents(bool wait);

} // namespace platform

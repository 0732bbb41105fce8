#pragma once

class QWidget;

// The panes and floating toolbars are utility windows of the main window: tool windows that
// are transient for it, which a window manager keeps above it whatever raises it. A window
// manager links a utility window to its owner only if the owner is already on the screen when
// the utility window is mapped; mapped first, the link is never made, and a click on the
// owner's title bar raises the owner over it. So such a window waits for its owner.
namespace platform {

// Call from a utility window's setVisible before doing anything else. Shown while its owner
// (the parent widget) is not yet visible, the window is shown only once the owner is, and this
// returns true: the call is done. Hidden, it forgets such a wait and returns false. False
// otherwise: the call goes on as usual.
bool ShowAfterOwner(QWidget& window, bool visible);

} // namespace platform

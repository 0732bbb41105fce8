#pragma once

namespace platform {

int ScreenWidth();  // width of the primary screen in pixels (SM_CXSCREEN)
int ScreenHeight(); // its height in pixels (SM_CYSCREEN)

// Hides (false) or shows (true) the mouse cursor; calls nest as a counter, like the
// platform's cursor display count.
void ShowCursor(bool show);

} // namespace platform

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Where the floating toolbars' windows stand. Each has a fixed point for its frame's top left;
// a frame that would stand over another is moved down instead, so that no two ever cover each
// other, however many of the bars float.
namespace platform {

struct FloatingFrame {
    QPoint fixed; // where the frame's top left belongs, in screen pixels
    QSize size;   // the whole frame, title bar and borders included
};

// The top left of each frame, in the order given, on `screen` (its available area). A frame
// wider than the space right of its point moves left, as far as keeps it on the screen. Frames
// are placed from the highest fixed point down; one that would overlap a frame placed before it
// is moved down by the heights of all the frames placed before it, which clears them.
std::vector<QPoint> StackFloatingFrames(const std::vector<FloatingFrame>& frames,
                                        const QRect& screen);

} // namespace platform

/*
 * Places floating frames from the top down: each is clamped into the screen's width, moved down by
 * the combined height of the frames placed before it if it overlaps any of them, then clamped into
 * the screen's height.
 */
#include "platform/ui/FloatingLayout.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// `start` within [low, high - extent], or `low` where the extent does not fit.
int Clamp(int start, int extent, int low, int high) {
    // When the extent does not fit, the upper bound falls back to low, which keeps std::clamp's
    // rule that low <= high: a 300-wide frame on a 200-wide screen at 0 starts at 0.
    return std::clamp(start, low, std::max(low, high - extent));
}

} // namespace

std::vector<QPoint> StackFloatingFrames(const std::vector<FloatingFrame>& frames,
                                        const QRect& screen) {
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so frames with the same fixed y keep their given order.
    std::stable_sort(order.begin(), order.end(), [&frames](std::size_t a, std::size_t b) {
        return frames[a].fixed.y() < frames[b].fixed.y();
    });

    std::vector<QPoint> places(frames.size());
    std::vector<QRect> placed;
    int heightAbove = 0; // of the frames placed so far
    for (const std::size_t i : order) {
        const FloatingFrame& frame = frames[i];
        const int x = Clamp(frame.fixed.x(), frame.size.width(), screen.left(),
                            screen.left() + screen.width());
        QRect rect(QPoint(x, frame.fixed.y()), frame.size);
        const auto covers = [&rect](const QRect& other) { return rect.intersects(other); };
        // A frame at y 100, 50 high, placed first; the next at y 120 overlaps it and moves to 120
        // + 50 = 170, below it.
        if (std::any_of(placed.begin(), placed.end(), covers))
            rect.moveTop(frame.fixed.y() + heightAbove);
        rect.moveTop(
            Clamp(rect.top(), rect.height(), screen.top(), screen.top() + screen.height()));
        places[i] = rect.topLeft();
        placed.push_back(rect);
        // Every placed frame counts here, whether or not it was moved.
        heightAbove += rect.height();
    }
    return places;
}

} // namespace platform

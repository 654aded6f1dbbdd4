/*
 * Picks a portrait window size with plain arithmetic: a usable area 1080 high gives a window 918
 * high and 516 wide.
 */
#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize FirstWindowSize(int usableWidth, int usableHeight, WindowSize minimum, WindowSize fallback) {
    if (usableWidth <= 0 || usableHeight <= 0) return fallback;
    int h = static_cast<int>(std::lround(usableHeight * 0.85));
    int w = static_cast<int>(std::lround(h * 9.0 / 16.0));
    if (w > usableWidth) {
        w = usableWidth;
        h = static_cast<int>(std::lround(w * 16.0 / 9.0));
    }
    // The area is applied last, so it wins over a larger minimum: 400 on an area 360 wide gives
    // 360.
    w = std::min(std::max(w, minimum.width), usableWidth);
    h = std::min(std::max(h, minimum.height), usableHeight);
    return {w, h};
}

WindowSize AtLeast(int width, int height, WindowSize minimum) {
    return {std::max(width, minimum.width), std::max(height, minimum.height)};
}

}  // namespace engine

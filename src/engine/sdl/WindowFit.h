#pragma once
// Window sizes chosen from the display, without SDL, so the rules can be tested anywhere.

namespace engine {

struct WindowSize {
    int width = 0, height = 0;
};

// The window's first size on a display whose usable area (without panels and docks) is
// usableWidth x usableHeight: 85 % of its height at 9:16, narrowed to fit its width, never
// smaller than the minimum nor larger than the area. A display that reports no area gets
// fallback.
WindowSize FirstWindowSize(int usableWidth, int usableHeight, WindowSize minimum, WindowSize fallback);

// The size a window of width x height must take so as not to be smaller than minimum (each side
// on its own); the same size when it is large enough.
WindowSize AtLeast(int width, int height, WindowSize minimum);

}  // namespace engine

#pragma once
#include <SDL.h>

#include "engine/Math.h"

namespace engine {

// The one place where SDL's coordinates (window points or drawable pixels, origin top left, y
// down) meet the engine's screen space (drawable pixels, origin bottom left, y up).
struct ScreenSpace {
    int pixelWidth = 1, pixelHeight = 1;    // drawable size
    int pointWidth = 1, pointHeight = 1;    // window size in SDL's points (smaller on high-DPI)
    int windowX = 0, windowY = 0;           // the window's top left on the display, in points
    bool operator==(const ScreenSpace&) const = default;

    // A mouse position in window points.
    Vector2 FromWindowPoint(float x, float y) const {
        const float sx = static_cast<float>(pixelWidth) / static_cast<float>(pointWidth > 0 ? pointWidth : 1);
        const float sy = static_cast<float>(pixelHeight) / static_cast<float>(pointHeight > 0 ? pointHeight : 1);
        return {x * sx, static_cast<float>(pixelHeight) - y * sy};
    }
    // A touch position normalised to 0..1 over the window.
    Vector2 FromNormalized(float x, float y) const {
        return {x * static_cast<float>(pixelWidth), (1.f - y) * static_cast<float>(pixelHeight)};
    }
    // An engine screen point as a render position.
    SDL_FPoint ToRender(Vector2 p) const { return {p.x, static_cast<float>(pixelHeight) - p.y}; }
    // A render rectangle (top-left based) of an engine rectangle given by its centre and size.
    SDL_FRect RectToRender(Vector2 center, Vector2 size) const {
        const SDL_FPoint c = ToRender(center);
        return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
};

}  // namespace engine

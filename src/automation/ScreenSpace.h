#pragma once
#include "engine/Math.h"

namespace automation {

// Screen coordinates of scripts and dumps: pixels with the origin at the top left and y growing
// downwards, as in a screenshot. The engine's screen space (InputState, UI positions) has its
// origin at the bottom left with y up. These two functions are the only place that converts.
inline engine::Vector2 ToEngineScreen(engine::Vector2 topLeft, int screenHeight) {
    return {topLeft.x, static_cast<float>(screenHeight) - topLeft.y};
}
inline engine::Vector2 FromEngineScreen(engine::Vector2 bottomLeft, int screenHeight) {
    return {bottomLeft.x, static_cast<float>(screenHeight) - bottomLeft.y};
}

}  // namespace automation

#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase p);

// One finger on the screen in this frame.
struct Touch {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // screen pixels, origin bottom left, y up
};

// What the backend saw in this frame. Screen coordinates have their origin at the bottom left
// with y up, the same space as the UI canvas; backends convert once when they fill this.
struct InputState {
    std::vector<Touch> touches;
    bool buttonDown = false;  // the primary button went down this frame
    bool buttonHeld = false;  // it is down
    bool buttonUp = false;    // it went up this frame
    Vector2 pointer;          // primary pointer position
    std::set<std::string> keysDown;  // keys that went down this frame, by lower-case name

    bool KeyDown(const std::string& key) const { return keysDown.count(key) != 0; }
};

}  // namespace engine

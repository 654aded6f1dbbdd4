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
    // A mouse (or pen) points at the screen: what lies under it may show it. A finger never
    // hovers, so a touch clears this.
    bool mouseOver = false;
    // The button and pointer of this frame are a step the game played (World::playedPointer),
    // not the device's.
    bool pointerPlayed = false;
    std::set<std::string> keysDown;  // keys that went down this frame, by lower-case name

    bool KeyDown(const std::string& key) const { return keysDown.count(key) != 0; }
};

// One step of a pointer the game plays itself (the keyboard's press on what it has in focus):
// it stands in for the device's pointer in the frame that takes it.
struct PointerStep {
    enum class Kind { Down, Move, Up } kind = Kind::Down;
    Vector2 position;  // engine screen space
};

}  // namespace engine

#pragma once
// What the keyboard can put in focus on a level: a kind lists these (LevelKind::keyTargets) and
// the focus walks them with the controls on screen. Pressing one plays the pointer gesture a
// finger would make there, so a key move keeps every rule, sound and timing of a touch.
#include "engine/Math.h"

namespace engine {
class GameObject;
}

struct KeyTarget {
    enum class Role {
        Press,  // Enter taps its centre (a control, a picture a level picks by tapping)
        Piece,  // Enter picks it up; Enter on a Slot then drags it there
        Slot,   // where a picked piece is dragged
        End,    // either: picked first, or the other end a picked one is dragged to (a line)
    };
    engine::GameObject* object = nullptr;  // what it stands for; may be shared by cells
    engine::Vector2 center, size;          // on the screen: engine pixels, y up
    Role role = Role::Press;
    // One cell of a grid that the arrows walk cell by cell and Tab passes as one stop (a paper
    // whose strokes a player finds by tapping anywhere on it).
    bool cell = false;
    // The mouse over it lifts its object a little.
    bool lift = true;
};

#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// Where the tutorial pointers touch. Both pointers draw the same hand picture, pointing up, as a
// child placed so that the fingertip is at the pointer's own position: the pointer's position is
// the point it touches, and its pulse grows the hand around the fingertip.
namespace pointing {

// The fingertip on the hand picture, as a share of the picture's size from its centre (y up).
constexpr engine::Vector2 kTip{-0.1f, 0.41f};
// The part of the picture the hand itself covers, the same way (the rest is transparent).
constexpr engine::Vector2 kHandLo{-0.39f, -0.44f};
constexpr engine::Vector2 kHandHi{0.35f, 0.44f};
// How high above the bottom of a target's tap area the fingertip rests, as a share of its
// height: low enough that the hand hanging below hides little of the picture, high enough to
// be well inside.
constexpr float kRestHeight = 0.12f;

// An axis-aligned box: world units for scene objects, screen pixels for UI objects.
struct Box {
    engine::Vector2 lo, hi;
    engine::Vector2 Size() const { return hi - lo; }
    engine::Vector2 Centre() const { return (lo + hi) * 0.5f; }
    bool Contains(engine::Vector2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
    float Area() const;
    // The share of this box's area that `other` covers.
    float CoveredBy(const Box& other) const;
};

// Where a tap on `target` counts: a UI object's rectangle together with those of its children
// that catch presses, or a scene object's box collider (its sprite when it has none).
Box TapArea(const engine::GameObject* target);
// Where the fingertip rests on a target: centred, a little above the bottom of its tap area.
engine::Vector3 RestPoint(const Box& area, float z = 0);
engine::Vector3 RestPoint(const engine::GameObject* target);

// Offset of the hand picture's centre from the fingertip for a picture of `size` (at scale 1).
inline engine::Vector2 HandOffset(engine::Vector2 size) { return {-kTip.x * size.x, -kTip.y * size.y}; }
// The box the hand covers when its picture is drawn `size` large around `centre`.
Box HandBox(engine::Vector2 centre, engine::Vector2 size);

}  // namespace pointing

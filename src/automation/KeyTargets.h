#pragma once
// Where a level's pictures stand on the screen, for the kinds' key targets (LevelKind::keyTargets).
#include "kinds/KeyTarget.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace automation {

// The target on an object: its centre and size on the screen (a UI object's rectangle, a world
// object's sprite through the main camera, else its box collider).
KeyTarget TargetOn(engine::World& world, engine::GameObject& o, KeyTarget::Role role = KeyTarget::Role::Press);

// Whether a finger at the object's centre would reach it: nothing on the canvas covers a world
// object there, and a UI object is the topmost there.
bool Reachable(engine::World& world, const engine::GameObject& o);

}  // namespace automation

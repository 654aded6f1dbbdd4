/*
 * Declares the collector of key-reachable pictures on a line-joining level.
 */
#pragma once
#include <vector>

#include "kinds/KeyTarget.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

void LinesKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);

#pragma once
// What the keyboard can reach on each drag-and-drop kind's board: the pieces that can be taken
// now and the places they can be dropped. (DragKeys.cpp)
#include <vector>

#include "kinds/KeyTarget.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

void ShadowKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
void HalfKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
void SortKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
void RowKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
